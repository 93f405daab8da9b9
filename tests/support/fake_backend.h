// The tests' one stand-in backend, for what a headless script cannot say:
// keys handed out in order with code to run just before each (the screen then
// shows what the previous key left), button presses that arrive after a number
// of mouse readings, a virtual clock, and the frames the core presented.
// Header-only; needs nothing beyond kurvex_platform.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "platform/backend.h"

namespace kurvex_test {

struct FakeEvent {
  enum Kind { Key, Buttons } What = Key;
  int Value = 0;
  int AfterReads = 0;                 // available once this many mouse readings were made
  int Readings = 1;                   // Buttons: how many readings see them down
  std::function<void()> Before = {};  // Key: runs just before the key is handed out
};

inline FakeEvent KeyAt(int reads, int c, std::function<void()> before = {}) {
  return {FakeEvent::Key, c, reads, 1, std::move(before)};
}
// Two readings by default: a cancel poll sees the press and the key wait reads it.
inline FakeEvent ButtonsAt(int reads, int buttons, int readings = 2) {
  return {FakeEvent::Buttons, buttons, reads, readings, {}};
}

class FakeBackend final : public Backend {
 public:
  std::deque<FakeEvent> Events;
  uint64_t Time = 0;
  uint64_t MsPerPoll = 0;     // virtual time every Pump takes
  bool Quit = false;          // report that the program should end
  bool QuitWhenDone = false;  // ... also once the events are used up
  int Presents = 0, Pumps = 0, Pauses = 0, MouseReads = 0;
  Frame LastFrame;  // valid only within the poll that presented it

  void Present(const Frame& frame) override {
    ++Presents;
    LastFrame = frame;
  }
  void Pump() override {
    ++Pumps;
    Time += MsPerPoll;
  }
  bool KeyAvailable() override {
    return !Events.empty() && Events.front().What == FakeEvent::Key && MouseReads >= Events.front().AfterReads;
  }
  int NextKey() override {
    FakeEvent e = std::move(Events.front());
    Events.pop_front();
    if (e.Before) e.Before();
    return e.Value;
  }
  MouseReading ReadMouse() override {
    ++MouseReads;
    MouseReading r;
    if (!Events.empty() && Events.front().What == FakeEvent::Buttons && MouseReads >= Events.front().AfterReads) {
      r.Buttons = Events.front().Value;
      if (--Events.front().Readings <= 0) Events.pop_front();
    }
    return r;
  }
  void WarpMouse(int, int) override {}
  void SetCursorVisible(bool) override {}
  void Tone(int) override {}
  void ToneOff() override {}
  void Pause(int ms) override {
    Time += static_cast<uint64_t>(ms);
    ++Pauses;
  }
  uint64_t NowMs() override { return Time; }
  bool QuitRequested() override { return Quit || (QuitWhenDone && Events.empty()); }
};

}  // namespace kurvex_test

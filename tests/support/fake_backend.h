// The tests' one stand-in backend, for what a headless script cannot say:
// keys handed out in order with code to run just before each (the screen then
// shows what the previous key left), button presses that arrive after a number
// of mouse readings, a virtual clock, and the frames the core presented. Made
// with a real backend to watch, it passes every call on and only counts: how
// often the program polled, and when and how often after it was told to quit.
// Header-only; needs nothing beyond kurvex_core.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "core/backend.h"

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
  FakeBackend() = default;
  explicit FakeBackend(std::unique_ptr<Backend> watched) : watched_(std::move(watched)) {}

  // On its own: what it hands out and how its clock runs.
  std::deque<FakeEvent> Events;
  uint64_t Time = 0;
  uint64_t MsPerPoll = 0;     // virtual time every Pump takes
  bool Quit = false;          // report that the program should end
  bool QuitWhenDone = false;  // ... also once the events are used up

  // Either way: what the program did.
  int Presents = 0, Pumps = 0, Pauses = 0, MouseReads = 0;
  int KeysTaken = 0;  // calls for the next key: the program reads one only when one is there
  Frame LastFrame;  // valid only within the poll that presented it
  bool QuitSeen = false;        // QuitRequested has answered true
  uint64_t QuitSeenAtMs = 0;    // ... first at this time
  uint64_t PumpsAfterQuit = 0;  // polls since

  void Present(const Frame& frame) override {
    ++Presents;
    LastFrame = frame;
    if (watched_) watched_->Present(frame);
  }
  void Pump() override {
    ++Pumps;
    if (QuitSeen) ++PumpsAfterQuit;
    if (watched_) return watched_->Pump();
    Time += MsPerPoll;
  }
  bool KeyAvailable() override {
    if (watched_) return watched_->KeyAvailable();
    return !Events.empty() && Events.front().What == FakeEvent::Key && MouseReads >= Events.front().AfterReads;
  }
  int NextKey() override {
    ++KeysTaken;
    if (watched_) return watched_->NextKey();
    FakeEvent e = std::move(Events.front());
    Events.pop_front();
    if (e.Before) e.Before();
    return e.Value;
  }
  MouseReading ReadMouse() override {
    ++MouseReads;
    if (watched_) return watched_->ReadMouse();
    MouseReading r;
    if (!Events.empty() && Events.front().What == FakeEvent::Buttons && MouseReads >= Events.front().AfterReads) {
      r.Buttons = Events.front().Value;
      if (--Events.front().Readings <= 0) Events.pop_front();
    }
    return r;
  }
  void WarpMouse(int x, int y) override {
    if (watched_) watched_->WarpMouse(x, y);
  }
  void SetCursorVisible(bool visible) override {
    if (watched_) watched_->SetCursorVisible(visible);
  }
  void Tone(int frequencyHz) override {
    if (watched_) watched_->Tone(frequencyHz);
  }
  void ToneOff() override {
    if (watched_) watched_->ToneOff();
  }
  void Pause(int ms) override {
    ++Pauses;
    if (watched_) return watched_->Pause(ms);
    Time += static_cast<uint64_t>(ms);
  }
  uint64_t NowMs() override { return watched_ ? watched_->NowMs() : Time; }
  bool QuitRequested() override {
    const bool quit = watched_ ? watched_->QuitRequested() : Quit || (QuitWhenDone && Events.empty());
    if (quit && !QuitSeen) {
      QuitSeen = true;
      QuitSeenAtMs = NowMs();
    }
    return quit;
  }

 private:
  std::unique_ptr<Backend> watched_;
};

}  // namespace kurvex_test

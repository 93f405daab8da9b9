// The narrow interface every backend implements: the window (sdl/) and the
// scripted, deterministic one (headless/). The core draws into the framebuffer
// it owns (graph.h); a backend only turns the visible page into a picture and
// turns the outside world into keys, mouse state, sound and time.
#pragma once

#include <cstdint>

struct MouseReading {
  int X = 0;        // framebuffer pixels, before the platform clamps to its ranges
  int Y = 0;
  int Buttons = 0;  // bit 0 left, bit 1 right
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Called by every input poll and pause: take in pending events, advance time,
  // and present the visible page when it changed (DrawSerial, graph.h).
  virtual void Pump() = 0;
  // Keyboard buffer; NextKey only when KeyAvailable. Values are PC characters,
  // an extended key is two entries (0, scan code).
  virtual bool KeyAvailable() = 0;
  virtual int NextKey() = 0;
  // Current pointer and buttons. A press that began and ended since the last
  // reading is reported once as down.
  virtual MouseReading ReadMouse() = 0;
  virtual void WarpMouse(int x, int y) = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  // A square wave until ToneOff; silent where there is no audio device.
  virtual void Tone(int frequencyHz) = 0;
  virtual void ToneOff() = 0;
  // Waits ms milliseconds (virtual time on the headless backend), presenting as needed.
  virtual void Pause(int ms) = 0;
  virtual uint64_t NowMs() = 0;
  // The user closed the window, or the script is used up and the program idle.
  virtual bool QuitRequested() = 0;
  // The screen mode changed (InitGraph); width and height of the framebuffer.
  virtual void ModeChanged(int width, int height) = 0;
  // A person sees the screen while the program draws. A backend that reads
  // the screen only when the program waits for input says no, and what is
  // drawn and erased in between may be left out.
  virtual bool Watched() { return true; }
};

// The narrow interface every backend implements: the window (sdl/), the
// scripted, deterministic one (headless/) and the browser (web/). The core
// draws into the framebuffer it owns (graph.h) and hands the backend each
// frame (frame.h); a backend only shows frames and turns the outside world
// into keys, mouse state, sound and time. It never reaches into the core.
#pragma once

#include <cstdint>

#include "core/frame.h"

struct MouseReading {
  int X = 0;        // framebuffer pixels, before the platform clamps to its ranges
  int Y = 0;
  int Buttons = 0;  // bit 0 left, bit 1 right
  // Presses of the left button so far: a new press tells itself from one still
  // held, however quickly the last was let go of.
  uint32_t LeftPresses = 0;
};

// A click lasts at least this long as the program sees it: a press let go of
// sooner is reported down until then (and until it has been read).
constexpr uint64_t ShortestClickMs = 40;

class Backend {
 public:
  virtual ~Backend() = default;

  // The first call of every input poll and pause, changed or not: the visible
  // page as it is now. The frame and what it points at stay valid and
  // unchanged until that poll returns to the program, that is through the Pump
  // or Pause that follows and the key and mouse calls of the same poll; a
  // backend that keeps a picture longer copies it. A backend shows frames at
  // its own pace; the serial tells a new picture from the one it has.
  virtual void Present(const Frame& frame) = 0;
  // Called by every input poll after Present: take in pending events, advance
  // time, show the latest frame when it is due.
  virtual void Pump() = 0;
  // Keyboard buffer; NextKey only when KeyAvailable. Values are PC characters,
  // an extended key is two entries (0, scan code).
  virtual bool KeyAvailable() = 0;
  virtual int NextKey() = 0;
  // Current pointer and buttons. A press that began and ended since the last
  // reading is reported once as down, and for ShortestClickMs from its start.
  virtual MouseReading ReadMouse() = 0;
  virtual void WarpMouse(int x, int y) = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  // A square wave until ToneOff; silent where there is no audio device.
  virtual void Tone(int frequencyHz) = 0;
  virtual void ToneOff() = 0;
  // Called by a pause after Present: waits ms milliseconds (virtual time on the
  // headless backend), taking in events and showing the frame when due.
  virtual void Pause(int ms) = 0;
  virtual uint64_t NowMs() = 0;
  // The user closed the window, or the script is used up and the program idle.
  virtual bool QuitRequested() = 0;

  // The program's statement that it is at rest: it is in a blocking wait for a
  // key or a click (WaitKey, the menu runner's read pass, the line editor, a
  // question, ReadKeyChar) and the poll it has just made found nothing
  // pending. It is made again at every such empty poll, and means the program
  // will do nothing more until input comes. Nothing else says so: a plot that
  // polls for Esc between samples is working, however long nothing changes on
  // the screen. A statement can come while input is already on its way (a key
  // queued after the poll); the backend, which knows, decides. The headless
  // backend takes the program to be at rest from a statement until it next
  // gives it input or the screen changes (a script's shot, idle and end wait
  // for that); a recorder of window sessions tells waiting for the user
  // ("idle") from the program's own pauses ("wait N") by it. Other backends
  // may ignore it.
  virtual void WaitingForInput() {}
  // A person sees the screen while the program draws. A backend that reads
  // the screen only when the program waits for input says no, and what is
  // drawn and erased in between may be left out.
  virtual bool Watched() { return true; }
};

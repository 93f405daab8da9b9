// When a backend that shows frames to a person (the window, the page) shows
// the program's picture, and when it may sleep: one rule for both.
// - A new picture is shown at most about 60 times a second, once it has been
//   drawn for SettleMs: a short job (a plot, a pull-down) is then shown once,
//   finished, instead of once begun and once done.
// - Once the program says it waits for input, what it drew is finished and is
//   shown at once; the backend may sleep until input comes.
// - The same picture shown again (the pointer moved, the window was exposed)
//   waits only for the next frame's time.
// - A program that polls without saying it waits counts as idle once nothing
//   has come in and nothing new was drawn for IdleAfterMs.
#pragma once

#include <algorithm>
#include <cstdint>

constexpr uint64_t FrameMs = 16;
constexpr uint64_t SettleMs = 8;
constexpr uint64_t IdleAfterMs = 100;

struct FramePacing {
  bool FrameDirty = true;   // the picture changed since it was last shown
  bool ViewDirty = false;   // the same picture is to be shown again
  bool AtRest = false;      // the program waits for input, and nothing came or was drawn since
  bool SerialKnown = false;
  uint64_t ShownSerial = 0;    // the serial of the frame last noted
  uint64_t LastShownMs = 0;
  uint64_t DirtySinceMs = 0;   // when the picture first changed after it was last shown
  uint64_t LastActivityMs = 0; // the last input or new picture
};

// The frame of this poll has this serial: a new picture ends a rest. True when it is new.
inline bool NoteFrame(FramePacing& p, uint64_t serial, uint64_t nowMs) {
  if (p.SerialKnown && serial == p.ShownSerial) return false;
  p.ShownSerial = serial;
  p.SerialKnown = true;
  if (!p.FrameDirty) p.DirtySinceMs = nowMs;
  p.FrameDirty = true;
  p.AtRest = false;
  p.LastActivityMs = nowMs;
  return true;
}

// Input came in: the program has something to do.
inline void NoteInput(FramePacing& p, uint64_t nowMs) {
  p.AtRest = false;
  p.LastActivityMs = nowMs;
}

// The program said it waits for input (the backend has checked that none is on its way).
inline void NoteWaiting(FramePacing& p) { p.AtRest = true; }

inline void NoteShown(FramePacing& p, uint64_t nowMs) {
  p.FrameDirty = false;
  p.ViewDirty = false;
  p.LastShownMs = nowMs;
}

// Milliseconds until the picture is due to be shown (0: now); -1 when nothing is to be shown.
inline int64_t DueInMs(const FramePacing& p, uint64_t nowMs) {
  if (!p.FrameDirty && !p.ViewDirty) return -1;
  if (p.FrameDirty && p.AtRest) return 0;
  uint64_t due = p.LastShownMs + FrameMs;
  if (p.FrameDirty) due = std::max(due, p.DirtySinceMs + SettleMs);
  return due > nowMs ? static_cast<int64_t>(due - nowMs) : 0;
}

// The program has only polled for a while, without saying it waits.
inline bool PollingIdle(const FramePacing& p, uint64_t nowMs) { return nowMs >= p.LastActivityMs + IdleAfterMs; }

#include "core/input.h"

#include <algorithm>
#include <limits>

#include "core/graph.h"
#include "core/keys.h"
#include "core/platform.h"

namespace {

Backend* Io() { return CurrentPlatform().Io.get(); }

// One input poll: the backend is handed the frame to show, then takes in its
// events. Nothing is drawn until the poll returns, so the frame stays valid
// for every backend call the poll makes.
void Poll(Backend& io) {
  io.Present(VisibleFrame());
  io.Pump();
}

// Polls the backend; null when there is none.
Backend* Pumped() {
  Backend* io = Io();
  if (io != nullptr) Poll(*io);
  return io;
}

int ClampTo(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

// xorshift64*: small, fast, and the same sequence on every machine.
uint64_t NextRandom(RandomState& rng) {
  if (rng.Seed == 0) rng.Seed = 0x2545F4914F6CDD1DULL;  // zero would repeat forever
  rng.Seed ^= rng.Seed >> 12;
  rng.Seed ^= rng.Seed << 25;
  rng.Seed ^= rng.Seed >> 27;
  return rng.Seed * 0x2545F4914F6CDD1DULL;
}

}  // namespace

bool KeyWaiting() {
  Backend* io = Pumped();
  if (io == nullptr) return false;
  if (io->QuitRequested()) return true;
  return io->KeyAvailable();
}

int ReadKeyChar() {
  Backend* io = Io();
  if (io == nullptr) return KeyEsc;
  for (;;) {
    Poll(*io);
    if (io->QuitRequested()) return KeyEsc;
    if (io->KeyAvailable()) return io->NextKey();
    io->WaitingForInput();
  }
}

void WaitingForInput() {
  if (Io() != nullptr) Io()->WaitingForInput();
}

int MouseButtonState() {
  Backend* io = Pumped();
  if (io == nullptr || io->QuitRequested()) return 0;
  const MouseReading reading = io->ReadMouse();
  MouseState& m = CurrentPlatform().Mouse;
  const int buttons = reading.Buttons & 3;
  m.LeftSeen = (buttons & 1) != 0;
  m.SeenPress = reading.LeftPresses;
  // A spent press is over once the button is up or a new press has begun.
  if (m.LeftSpent && (!m.LeftSeen || reading.LeftPresses != m.SpentPress)) m.LeftSpent = false;
  return m.LeftSpent && buttons == 1 ? 0 : buttons;
}

void MouseSpendLeftPress() {
  MouseState& m = CurrentPlatform().Mouse;
  if (!m.LeftSeen) return;
  m.LeftSpent = true;
  m.SpentPress = m.SeenPress;
}

void MouseShowCursor() {
  MouseState& m = CurrentPlatform().Mouse;
  if (m.ShowCounter >= 0) return;
  ++m.ShowCounter;
  if (m.ShowCounter == 0 && Io() != nullptr) Io()->SetCursorVisible(true);
}

void MouseHideCursor() {
  MouseState& m = CurrentPlatform().Mouse;
  const bool wasVisible = m.ShowCounter == 0;
  if (m.ShowCounter > std::numeric_limits<int>::min()) --m.ShowCounter;
  if (wasVisible && Io() != nullptr) Io()->SetCursorVisible(false);
}

bool MouseCursorVisible() { return CurrentPlatform().Mouse.ShowCounter >= 0; }

int MouseX() {
  Backend* io = Pumped();
  const MouseState& m = CurrentPlatform().Mouse;
  const int x = io != nullptr ? io->ReadMouse().X : m.MinX;
  return ClampTo(x, m.MinX, m.MaxX);
}

int MouseY() {
  Backend* io = Pumped();
  const MouseState& m = CurrentPlatform().Mouse;
  const int y = io != nullptr ? io->ReadMouse().Y : m.MinY;
  return ClampTo(y, m.MinY, m.MaxY);
}

void MouseSetPosition(int x, int y) {
  const MouseState& m = CurrentPlatform().Mouse;
  if (Io() != nullptr) Io()->WarpMouse(ClampTo(x, m.MinX, m.MaxX), ClampTo(y, m.MinY, m.MaxY));
}

void MouseSetXRange(int min, int max) {
  MouseState& m = CurrentPlatform().Mouse;
  m.MinX = std::min(min, max);
  m.MaxX = std::max(min, max);
}

void MouseSetYRange(int min, int max) {
  MouseState& m = CurrentPlatform().Mouse;
  m.MinY = std::min(min, max);
  m.MaxY = std::max(min, max);
}

void SpeakerTone(int frequencyHz) {
  // The PC timer cannot divide down to 18 Hz or less: such a request leaves the
  // speaker as it was.
  if (frequencyHz <= 18) return;
  if (Io() != nullptr) Io()->Tone(frequencyHz);
}

void SpeakerOff() {
  if (Io() != nullptr) Io()->ToneOff();
}

void PauseMs(int ms) {
  Backend* io = Io();
  if (io == nullptr) return;
  io->Present(VisibleFrame());
  io->Pause(std::max(ms, 0));
}

bool ScreenWatched() { return Io() == nullptr || Io()->Watched(); }

uint64_t NowMs() { return Io() != nullptr ? Io()->NowMs() : 0; }

int Random(int n) {
  if (n <= 0) return 0;
  // The top 32 bits are the best of xorshift64*; multiply-shift maps them onto 0..n-1.
  const uint64_t top = NextRandom(CurrentPlatform().Rng) >> 32;
  return static_cast<int>((top * static_cast<uint64_t>(n)) >> 32);
}

double RandomReal() {
  // 53 random bits: exactly representable, strictly below 1.
  const uint64_t bits = NextRandom(CurrentPlatform().Rng) >> 11;
  return static_cast<double>(bits) * (1.0 / 9007199254740992.0);
}

bool QuitRequested() { return Io() != nullptr && Io()->QuitRequested(); }

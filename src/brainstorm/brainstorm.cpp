// The brainstorm display: yellow bolts drawn and erased in exclusive-or mode,
// so the picture beneath comes back untouched.
#include "brainstorm/brainstorm.h"

#include <cmath>
#include <memory>

#include "core/graph.h"
#include "core/input.h"
#include "ui/status.h"

namespace {

constexpr int BoltColor = 14;
constexpr int MaxDepth = 200;

// The speaker cannot sound 18 Hz or less; such a tone leaves it as it was.
// A tone that does sound is held for a moment so that it is heard.
void Sound(int hz, int holdMs) {
  if (hz <= 18) return;
  SpeakerTone(hz);
  PauseMs(holdMs);
}

void DrawSegment(int length, int angle) {
  LineRel(static_cast<int>(std::lround(length * std::cos(angle))), length);
}

}  // namespace

bool StopRequested() {
  const int buttons = MouseButtonState();
  return KeyWaiting() || buttons == 1 || buttons == 2;
}

void GrowBolt(int length, int angle, int depth, std::unique_ptr<BoltSegment>& node) {
  if (GetY() >= GetMaxY() || depth >= MaxDepth) return;
  if (Random(3) == 1) Sound(Random(100), BuzzMs);
  node = std::make_unique<BoltSegment>();
  node->Length = static_cast<int16_t>(length);
  node->Angle = static_cast<int16_t>(angle);
  const int x0 = GetX();
  const int y0 = GetY();
  DrawSegment(length, angle);
  GrowBolt(length, Random(20) - 10, depth + 1, node->Child1);
  if (Random(GetY()) > 75 && Random(2) == 1) {
    GrowBolt(length, 10 - Random(20), depth + 1, node->Child2);
  }
  MoveTo(x0, y0);
  SpeakerOff();
}

void EraseBolt(std::unique_ptr<BoltSegment>& node) {
  if (!node) return;
  // The 16-bit value of -r: 65527 to 65535 Hz, a click; 0 leaves the speaker.
  if (Random(5) == 1) Sound((65536 - Random(10)) & 0xFFFF, ClickMs);
  const int x0 = GetX();
  const int y0 = GetY();
  DrawSegment(node->Length, node->Angle);
  EraseBolt(node->Child1);
  EraseBolt(node->Child2);
  node.reset();
  MoveTo(x0, y0);
  SpeakerOff();
}

void FlashBolt() {
  const int x = GetMaxX() / 2 - 25 + Random(50);
  MoveTo(x, 40 - Random(20));
  SetColor(BoltColor);
  std::unique_ptr<BoltSegment> root;
  const int length = Random(30) + 20;
  GrowBolt(length, Random(20) - 10, 1, root);
  PauseMs(BoltShowMs);  // the whole bolt is on the screen for at least one frame
  EraseBolt(root);
}

void Brainstorm(const UiLook& look) {
  MouseHideCursor();
  const int right = GetMaxX() - 200;
  auto saved = std::make_unique<uint8_t[]>(ImageSize(200, 0, right, 60));
  GetImage(200, 0, right, 60, saved.get());
  ShowStatus(look, "@BRAINSTORMING:@ ~Press Any Key to Stop~...", true);
  SetColor(BoltColor);
  SetWriteMode(XORPut);
  do {
    FlashBolt();
  } while (!StopRequested());
  // What stopped it is taken as WaitKey would take it (only the first
  // character of an extended key), but without waiting: a click let go of
  // since the test must not leave the display up until the next key.
  if (KeyWaiting()) ReadKeyChar();
  PutImage(200, 0, saved.get(), CopyPut);
  saved.reset();
  ShowStatus(look, "", true);  // which also brings back copy mode
  MouseShowCursor();
}

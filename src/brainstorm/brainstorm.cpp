// The brainstorm display: yellow bolts drawn and erased in exclusive-or mode,
// so the picture beneath comes back untouched.
#include "brainstorm/brainstorm.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/graph.h"
#include "core/input.h"
#include "ui/status.h"

namespace {

constexpr int BoltColor = 14;
constexpr int MaxDepth = 200;

// Holds the picture or a tone for ms, looking for a stop every StopPollMs.
// A stop ends the hold of a picture at once; a tone sounds to its end, so
// that none is cut to a crack, but it is the last.
void Hold(Storm& storm, int ms, bool cutShort) {
  const uint64_t end = NowMs() + static_cast<uint64_t>(ms > 0 ? ms : 0);
  while (NowMs() < end && !(storm.Stopping && cutShort)) {
    if (!storm.Stopping && StopRequested()) {
      storm.Stopping = true;
      continue;
    }
    const uint64_t now = NowMs();
    if (now < end) PauseMs(static_cast<int>(std::min<uint64_t>(end - now, StopPollMs)));
  }
}

// The speaker cannot sound 18 Hz or less; such a tone leaves it as it was.
// A tone that does sound is held for a moment so that it is heard. Once the
// display is stopping no tone starts.
void Sound(Storm& storm, int hz, int holdMs) {
  if (hz <= 18 || storm.Stopping) return;
  SpeakerTone(hz);
  Hold(storm, holdMs, false);
}

void DrawSegment(int length, int angle) {
  LineRel(static_cast<int>(std::lround(length * std::cos(angle))), length);
}

}  // namespace

bool StopRequested() {
  const int buttons = MouseButtonState();
  return KeyWaiting() || buttons == 1 || buttons == 2;
}

void GrowBolt(Storm& storm, int length, int angle, int depth, std::unique_ptr<BoltSegment>& node) {
  if (GetY() >= GetMaxY() || depth >= MaxDepth) return;
  if (Random(3) == 1) Sound(storm, Random(100), BuzzMs);
  node = std::make_unique<BoltSegment>();
  node->Length = static_cast<int16_t>(length);
  node->Angle = static_cast<int16_t>(angle);
  const int x0 = GetX();
  const int y0 = GetY();
  DrawSegment(length, angle);
  GrowBolt(storm, length, Random(20) - 10, depth + 1, node->Child1);
  if (Random(GetY()) > 75 && Random(2) == 1) {
    GrowBolt(storm, length, 10 - Random(20), depth + 1, node->Child2);
  }
  MoveTo(x0, y0);
  SpeakerOff();
}

void EraseBolt(Storm& storm, std::unique_ptr<BoltSegment>& node) {
  if (!node) return;
  // The 16-bit value of -r: 65527 to 65535 Hz, a click; 0 leaves the speaker.
  if (Random(5) == 1) Sound(storm, (65536 - Random(10)) & 0xFFFF, ClickMs);
  const int x0 = GetX();
  const int y0 = GetY();
  DrawSegment(node->Length, node->Angle);
  EraseBolt(storm, node->Child1);
  EraseBolt(storm, node->Child2);
  node.reset();
  MoveTo(x0, y0);
  SpeakerOff();
}

void FlashBolt(Storm& storm) {
  const int x = GetMaxX() / 2 - 25 + Random(50);
  MoveTo(x, 40 - Random(20));
  SetColor(BoltColor);
  std::unique_ptr<BoltSegment> root;
  const int length = Random(30) + 20;
  GrowBolt(storm, length, Random(20) - 10, 1, root);
  Hold(storm, BoltShowMs, true);  // the whole bolt is on the screen for at least one frame
  EraseBolt(storm, root);
}

void Brainstorm(const UiLook& look) {
  MouseHideCursor();
  const int right = GetMaxX() - 200;
  auto saved = std::make_unique<uint8_t[]>(ImageSize(200, 0, right, 60));
  GetImage(200, 0, right, 60, saved.get());
  ShowStatus(look, "@BRAINSTORMING:@ ~Press Any Key to Stop~...", true);
  SetColor(BoltColor);
  SetWriteMode(XORPut);
  Storm storm;
  do {
    FlashBolt(storm);
  } while (!storm.Stopping && !StopRequested());
  // What stopped it is taken as WaitKey would take it (only the first
  // character of an extended key; a left press spent), but without waiting: a
  // click let go of since the test must not leave the display up until the next key.
  if (KeyWaiting()) ReadKeyChar();
  if (MouseButtonState() == 1) MouseSpendLeftPress();
  PutImage(200, 0, saved.get(), CopyPut);
  saved.reset();
  ShowStatus(look, "", true);  // which also brings back copy mode
  MouseShowCursor();
}

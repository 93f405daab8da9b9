// The brainstorm display: random lightning bolts with speaker sounds.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/menu.h"

// Runs until a key or one mouse button; restores the screen, the status bar and the cursor.
void Brainstorm(const UiLook& look);

// A key is waiting, or exactly one mouse button is down.
bool StopRequested();

// One run of the display. Its pauses look for a stop as they go; once one has
// come, the bolt on the screen is finished at once: the tone sounding ends in
// its time, no other starts, and the bolt is not held up to be seen.
struct Storm {
  bool Stopping = false;
};

// One straight piece of a bolt: it runs Length pixels down and
// Length x cos(Angle) sideways from the pen; the children continue from its end.
struct BoltSegment {
  int16_t Length = 0;
  int16_t Angle = 0;  // radians, whole
  std::unique_ptr<BoltSegment> Child1;
  std::unique_ptr<BoltSegment> Child2;
};

// Draws a chain of segments from the pen down to the bottom row (or depth 200),
// branching at random; node receives the chain. The pen ends where it started.
void GrowBolt(Storm& storm, int length, int angle, int depth, std::unique_ptr<BoltSegment>& node);
// Draws the bolt again, which removes it in exclusive-or mode, and frees it.
void EraseBolt(Storm& storm, std::unique_ptr<BoltSegment>& node);

// Draws one bolt from near the top centre in the current (exclusive-or) mode,
// keeps it on the screen for BoltShowMs and erases it.
void FlashBolt(Storm& storm);

// How long a drawn bolt stays on the screen, and how long each buzz and click
// sounds, in milliseconds: long enough to be seen and heard on a fast machine.
constexpr int BoltShowMs = 40;
constexpr int BuzzMs = 20;
constexpr int ClickMs = 15;
// The longest stretch of those pauses without a look for a stop.
constexpr int StopPollMs = 10;

// What a backend keeps between polls of the keyboard and the mouse buttons.
#pragma once

#include <array>
#include <cstdint>

#include "backends/common/pc_keyboard.h"
#include "core/backend.h"

// The keyboard buffer: PC codes in the order typed. Like the PC's, it holds
// 15 keys, so that a key held down while the program is busy does not replay
// for long afterwards.
struct KeyQueue {
  static constexpr int MaxKeys = 15;
  static constexpr int Capacity = 2 * MaxKeys;  // codes: an extended key takes two
  std::array<int, Capacity> Codes{};
  int Head = 0;
  int Count = 0;
  int Keys = 0;
  bool InPair = false;  // the last code read was the 0 of an extended key
};

// Adds a key's codes, all or none (an extended key is never split); false when full.
bool PushKey(KeyQueue& q, const PcKeys& keys);
bool KeyQueueEmpty(const KeyQueue& q);
// The oldest code; precondition: not empty.
int PopKey(KeyQueue& q);

// Button bits (1 left, 2 right). A click is reported down until it has been
// read and has lasted ShortestClickMs: a click quicker than the program's
// polls is still seen, and seen by the next few reads too, since the program
// often reads the state several times in one pass (is it the right button? is
// the left one on a label?), as it would while a real finger is still down.
struct ButtonLatch {
  int Held = 0;       // reported down
  int Unread = 0;     // pressed and not yet read
  int Releasing = 0;  // let go of, reported down a little longer
  std::array<uint64_t, 2> PressMs{};
  uint32_t LeftPresses = 0;  // as MouseReading reports it
};

void PressButton(ButtonLatch& b, int bit, uint64_t nowMs);
void ReleaseButton(ButtonLatch& b, int bit, uint64_t nowMs);
// The buttons reported down now, and the left presses so far.
MouseReading ReadButtons(ButtonLatch& b, uint64_t nowMs);

// What the window keeps between polls of the keyboard and the mouse buttons.
#pragma once

#include <array>

#include "platform/sdl/sdl_keymap.h"

// The keyboard buffer: PC codes in the order typed.
struct KeyQueue {
  static constexpr int Capacity = 256;
  std::array<int, Capacity> Codes{};
  int Head = 0;
  int Count = 0;
};

// Adds a key's codes, all or none (an extended key is never split); false when full.
bool PushKey(KeyQueue& q, const PcKeys& keys);
bool KeyQueueEmpty(const KeyQueue& q);
// The oldest code; precondition: not empty.
int PopKey(KeyQueue& q);

// Button bits (1 left, 2 right): those held now, and presses not yet read.
struct ButtonLatch {
  int Held = 0;
  int Pressed = 0;
};

void PressButton(ButtonLatch& b, int bit);
void ReleaseButton(ButtonLatch& b, int bit);
// The buttons down now, plus any pressed since the last reading even if
// already released: a click between two polls is seen once.
int ReadButtons(ButtonLatch& b);

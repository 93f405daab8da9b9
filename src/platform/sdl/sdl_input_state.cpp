#include "platform/sdl/sdl_input_state.h"

bool PushKey(KeyQueue& q, const PcKeys& keys) {
  if (q.Count + keys.Count > KeyQueue::Capacity) return false;
  for (int i = 0; i < keys.Count; ++i) {
    q.Codes[(q.Head + q.Count) % KeyQueue::Capacity] = keys.Codes[i];
    ++q.Count;
  }
  return true;
}

bool KeyQueueEmpty(const KeyQueue& q) { return q.Count == 0; }

int PopKey(KeyQueue& q) {
  const int c = q.Codes[q.Head];
  q.Head = (q.Head + 1) % KeyQueue::Capacity;
  --q.Count;
  return c;
}

void PressButton(ButtonLatch& b, int bit) {
  b.Held |= bit;
  b.Pressed |= bit;
}

void ReleaseButton(ButtonLatch& b, int bit) { b.Held &= ~bit; }

int ReadButtons(ButtonLatch& b) {
  const int state = b.Held | b.Pressed;
  b.Pressed = 0;
  return state;
}

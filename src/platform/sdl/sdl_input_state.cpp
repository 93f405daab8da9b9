/*
 * Keeps key codes in a ring buffer and stretches short mouse clicks until they have been read. A
 * release takes effect at once only when the press was already read and has lasted ClickHoldMs;
 * otherwise it waits in Releasing for ReadButtons to finish it.
 */
#include "platform/sdl/sdl_input_state.h"

bool PushKey(KeyQueue& q, const PcKeys& keys) {
  if (q.Count + keys.Count > KeyQueue::Capacity) return false;
  for (int i = 0; i < keys.Count; ++i) {
    // The index wraps: with Head 255 and Count 1, the next code goes to slot 0.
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

namespace {

int SlotOf(int bit) { return bit == 2 ? 1 : 0; }

bool HeldLongEnough(const ButtonLatch& b, int bit, uint64_t nowMs) {
  return (b.Unread & bit) == 0 && nowMs - b.PressMs[SlotOf(bit)] >= ButtonLatch::ClickHoldMs;
}

}  // namespace

void PressButton(ButtonLatch& b, int bit, uint64_t nowMs) {
  b.Held |= bit;
  b.Unread |= bit;
  b.Releasing &= ~bit;
  b.PressMs[SlotOf(bit)] = nowMs;
}

void ReleaseButton(ButtonLatch& b, int bit, uint64_t nowMs) {
  if ((b.Held & bit) == 0) return;
  if (HeldLongEnough(b, bit, nowMs)) {
    b.Held &= ~bit;
  } else {
    b.Releasing |= bit;
  }
}

int ReadButtons(ButtonLatch& b, uint64_t nowMs) {
  // Taken before pending releases are applied, so this reading still reports a button that it lets
  // go.
  const int state = b.Held;
  b.Unread = 0;
  for (const int bit : {1, 2}) {
    if ((b.Releasing & bit) != 0 && HeldLongEnough(b, bit, nowMs)) {
      b.Held &= ~bit;
      b.Releasing &= ~bit;
    }
  }
  return state;
}

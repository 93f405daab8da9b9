/*
 * Buffers input between polls: keys in a ring of codes, buttons in a latch that delays releases.
 * PushKey and PopKey keep the code and key counts in step; PressButton and ReleaseButton mark the
 * latch, and ReadButtons finishes the releases that had to wait.
 */
#include "backends/common/input_queue.h"

bool PushKey(KeyQueue& q, const PcKeys& keys) {
  if (keys.Count == 0) return true;
  if (q.Keys >= KeyQueue::MaxKeys || q.Count + keys.Count > KeyQueue::Capacity) return false;
  for (int i = 0; i < keys.Count; ++i) {
    q.Codes[(q.Head + q.Count) % KeyQueue::Capacity] = keys.Codes[i];
    ++q.Count;
  }
  ++q.Keys;
  return true;
}

bool KeyQueueEmpty(const KeyQueue& q) { return q.Count == 0; }

int PopKey(KeyQueue& q) {
  const int c = q.Codes[q.Head];
  q.Head = (q.Head + 1) % KeyQueue::Capacity;
  --q.Count;
  // A key is gone with its last code: a 0 always starts a pair (no key is the
  // character 0 alone), so the key ends here unless this is that 0.
  if (q.InPair || c != 0) {
    --q.Keys;
    q.InPair = false;
  } else {
    q.InPair = true;
  }
  return c;
}

namespace {

int SlotOf(int bit) { return bit == 2 ? 1 : 0; }

bool HeldLongEnough(const ButtonLatch& b, int bit, uint64_t nowMs) {
  return (b.Unread & bit) == 0 && nowMs - b.PressMs[SlotOf(bit)] >= ShortestClickMs;
}

}  // namespace

void PressButton(ButtonLatch& b, int bit, uint64_t nowMs) {
  b.Held |= bit;
  b.Unread |= bit;
  // A new press cancels a release still pending, so the second click gets its own full time.
  b.Releasing &= ~bit;
  b.PressMs[SlotOf(bit)] = nowMs;
  if (bit == 1) ++b.LeftPresses;
}

void ReleaseButton(ButtonLatch& b, int bit, uint64_t nowMs) {
  if ((b.Held & bit) == 0) return;
  if (HeldLongEnough(b, bit, nowMs)) {
    b.Held &= ~bit;
  } else {
    b.Releasing |= bit;
  }
}

MouseReading ReadButtons(ButtonLatch& b, uint64_t nowMs) {
  MouseReading state;
  state.Buttons = b.Held;
  state.LeftPresses = b.LeftPresses;
  // Cleared before the loop because HeldLongEnough refuses an unread press; the buttons were
  // already copied, so the read that ends a click still reports it down.
  b.Unread = 0;
  for (const int bit : {1, 2}) {
    if ((b.Releasing & bit) != 0 && HeldLongEnough(b, bit, nowMs)) {
      b.Held &= ~bit;
      b.Releasing &= ~bit;
    }
  }
  return state;
}

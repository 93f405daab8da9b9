/*
 * Checks the state kept between incoming mouse and key events and the program's polls: a latch
 * that keeps a short click visible to later reads, and a ring buffer of key codes. The latch is
 * handed its time as an argument, so each case plays a list of timed steps on a fresh latch
 * without sleeping. The queue tests push whole keys but pop single codes, and compare order and
 * count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/sdl_input_state.h"

namespace {

PcKeys Key(std::vector<int> codes) {
  PcKeys k;
  for (size_t i = 0; i < codes.size(); ++i) k.Codes[i] = codes[i];
  k.Count = static_cast<int>(codes.size());
  return k;
}

TEST(SdlButtons, QuickClickIsSeenByTheNextReadsAndThenLetGo) {
  constexpr uint64_t Hold = ButtonLatch::ClickHoldMs;
  // At time Ms: press or release a button, or read (expecting a state).
  enum Kind { Press, Release, Read };
  struct Step {
    uint64_t ms;
    Kind kind;
    // Button bits add up: 1 is left, 2 is right, so 3 reads both down.
    int value;  // the button bit, or the expected reading
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // The hold counts from the press, and the first read at or after its end still reports the
  // button before dropping it. A click pressed at 0 thus reads 1 at Hold and 0 at Hold + 1.
  const Case cases[] = {
      {"click between two reads",
       {{0, Press, 1}, {1, Release, 1}, {5, Read, 1}, {6, Read, 1}, {Hold, Read, 1}, {Hold + 1, Read, 0}}},
      {"right click between two reads", {{0, Press, 2}, {1, Release, 2}, {2, Read, 2}, {Hold + 1, Read, 2}, {Hold + 2, Read, 0}}},
      {"click read only long after is still seen once", {{0, Press, 1}, {1, Release, 1}, {500, Read, 1}, {501, Read, 0}}},
      {"long press lets go at once", {{0, Press, 1}, {10, Read, 1}, {200, Read, 1}, {300, Release, 1}, {301, Read, 0}}},
      {"release without a press", {{0, Release, 1}, {1, Read, 0}}},
      {"right click while the left is held",
       {{0, Press, 1}, {5, Read, 1}, {10, Press, 2}, {11, Release, 2}, {12, Read, 3}, {10 + Hold, Read, 3}, {11 + Hold, Read, 1}}},
      {"second click starts a new hold", {{0, Press, 1}, {1, Release, 1}, {2, Read, 1}, {30, Press, 1}, {31, Release, 1}, {30 + Hold - 1, Read, 1}, {30 + Hold + 1, Read, 1}, {30 + Hold + 2, Read, 0}}},
  };
  for (const Case& c : cases) {
    ButtonLatch b;
    for (const Step& s : c.steps) {
      if (s.kind == Press) PressButton(b, s.value, s.ms);
      if (s.kind == Release) ReleaseButton(b, s.value, s.ms);
      if (s.kind == Read) {
        EXPECT_EQ(ReadButtons(b, s.ms), s.value) << c.name << ", read at " << s.ms << " ms";
      }
    }
  }
}

TEST(SdlKeyQueue, KeysComeOutInTheOrderTyped) {
  KeyQueue q;
  EXPECT_TRUE(KeyQueueEmpty(q));
  ASSERT_TRUE(PushKey(q, Key({97})));
  ASSERT_TRUE(PushKey(q, Key({0, 34})));
  ASSERT_TRUE(PushKey(q, Key({13})));
  std::vector<int> out;
  while (!KeyQueueEmpty(q)) out.push_back(PopKey(q));
  EXPECT_EQ(out, (std::vector<int>{97, 0, 34, 13}));
}

TEST(SdlKeyQueue, FullBufferDropsWholeKeysAndKeepsOrderAcrossTheWrap) {
  KeyQueue q;
  // The values stay within 1 to 200, so none is the 0 that leads an extended key.
  for (int i = 0; i < KeyQueue::Capacity - 1; ++i) ASSERT_TRUE(PushKey(q, Key({i % 200 + 1})));
  // One slot left: an extended key does not fit and is not split.
  EXPECT_FALSE(PushKey(q, Key({0, 72})));
  EXPECT_TRUE(PushKey(q, Key({42})));
  EXPECT_FALSE(PushKey(q, Key({43})));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(PopKey(q), i % 200 + 1);
  ASSERT_TRUE(PushKey(q, Key({0, 80})));  // wraps round the end of the ring
  int last2 = -1, last1 = -1, count = 0;
  while (!KeyQueueEmpty(q)) {
    last2 = last1;
    last1 = PopKey(q);
    ++count;
  }
  // The ring held Capacity codes, ten were popped and the extended key added two.
  EXPECT_EQ(count, KeyQueue::Capacity - 10 + 2);
  EXPECT_EQ(last2, 0);
  EXPECT_EQ(last1, 80);
}

}  // namespace

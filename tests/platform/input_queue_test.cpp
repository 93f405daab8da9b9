/*
 * Checks the two buffers between a window's events and a program that polls. The button latch
 * keeps a short click down long enough to be read, and the key queue holds whole keys but hands
 * them out code by code. Both are driven by plain calls with times and codes given by hand, so no
 * window or clock takes part and every expected reading follows from the steps before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "backends/common/input_queue.h"

namespace {

// Count tells how many entries of Codes belong to the key: one for a character, two for an
// extended key, which starts with 0.
PcKeys Key(std::vector<int> codes) {
  PcKeys k;
  for (size_t i = 0; i < codes.size(); ++i) k.Codes[i] = codes[i];
  k.Count = static_cast<int>(codes.size());
  return k;
}

TEST(ButtonLatch, QuickClickIsSeenByTheNextReadsAndThenLetGo) {
  constexpr uint64_t Hold = ShortestClickMs;
  // At time Ms: press or release a button, or read (expecting a state).
  enum Kind { Press, Release, Read };
  struct Step {
    uint64_t ms;
    Kind kind;
    int value;  // the button bit, or the expected reading
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // A button released early still reads down up to and including the first read at or after press
  // time plus Hold; only the read after that shows it up. So a click at 0 first read at 500 gives
  // 1, then 0 at 501. A press already longer than the hold reads up right after its release.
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
    // A new latch for each case, so no hold or press carries over.
    ButtonLatch b;
    for (const Step& s : c.steps) {
      if (s.kind == Press) PressButton(b, s.value, s.ms);
      if (s.kind == Release) ReleaseButton(b, s.value, s.ms);
      if (s.kind == Read) {
        EXPECT_EQ(ReadButtons(b, s.ms).Buttons, s.value) << c.name << ", read at " << s.ms << " ms";
      }
    }
  }
}

TEST(ButtonLatch, CountsLeftPressesSoANewOneShowsThoughTheButtonNeverReadUp) {
  ButtonLatch b;
  PressButton(b, 1, 0);
  const MouseReading first = ReadButtons(b, 10);
  // Let go of and pressed again with no read between: both readings show the left button down, and
  // only the press count tells two presses from one long one.
  ReleaseButton(b, 1, 100);
  PressButton(b, 1, 101);
  PressButton(b, 2, 102);
  const MouseReading second = ReadButtons(b, 103);
  EXPECT_EQ(first.Buttons, 1);
  EXPECT_EQ(second.Buttons, 3);
  EXPECT_EQ(second.LeftPresses, first.LeftPresses + 1) << "the right button is not counted";
}

TEST(KeyQueue, KeysComeOutInTheOrderTyped) {
  KeyQueue q;
  EXPECT_TRUE(KeyQueueEmpty(q));
  ASSERT_TRUE(PushKey(q, Key({97})));
  ASSERT_TRUE(PushKey(q, Key({0, 34})));
  ASSERT_TRUE(PushKey(q, Key({13})));
  std::vector<int> out;
  while (!KeyQueueEmpty(q)) out.push_back(PopKey(q));
  EXPECT_EQ(out, (std::vector<int>{97, 0, 34, 13}));
}

TEST(KeyQueue, HoldsFifteenKeysWhateverTheirLength) {
  struct Case {
    const char* name;
    std::vector<int> key;  // pushed until refused
  };
  // The limit is on keys, not codes: fifteen extended keys put thirty codes in the queue.
  const Case cases[] = {{"characters", {97}}, {"extended keys", {0, 72}}};
  for (const Case& c : cases) {
    KeyQueue q;
    // Counts pushes until one is refused; the bound of 100 ends the loop should none be.
    int accepted = 0;
    while (PushKey(q, Key(c.key)) && accepted < 100) ++accepted;
    EXPECT_EQ(accepted, 15) << c.name;
    // Reading one whole key makes room for exactly one more.
    for (size_t i = 0; i < c.key.size(); ++i) EXPECT_EQ(PopKey(q), c.key[i]) << c.name;
    EXPECT_TRUE(PushKey(q, Key(c.key))) << c.name;
    EXPECT_FALSE(PushKey(q, Key(c.key))) << c.name;
  }
}

TEST(KeyQueue, HalfReadExtendedKeyStillTakesItsPlace) {
  KeyQueue q;
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(PushKey(q, Key({0, 80})));
  EXPECT_EQ(PopKey(q), 0);
  EXPECT_FALSE(PushKey(q, Key({13})));  // the scan code of that key is still waiting
  EXPECT_EQ(PopKey(q), 80);
  EXPECT_TRUE(PushKey(q, Key({13})));
  // Keys come out in order across the end of the ring.
  std::vector<int> out;
  while (!KeyQueueEmpty(q)) out.push_back(PopKey(q));
  // One of fifteen extended keys is gone, leaving 14 of two codes each, then Enter: 29 codes. The
  // last extended key sits at 26 and 27, Enter at 28.
  ASSERT_EQ(out.size(), 14u * 2 + 1);
  EXPECT_EQ(out[26], 0);
  EXPECT_EQ(out[27], 80);
  EXPECT_EQ(out[28], 13);
}

}  // namespace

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

TEST(SdlButtons, ClickBetweenTwoPollsIsSeenOnce) {
  // Each step is a list of events followed by one reading.
  struct Event {
    bool press;
    int bit;
  };
  struct Step {
    std::vector<Event> events;
    int reading;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"short left click", {{{{true, 1}, {false, 1}}, 1}, {{}, 0}}},
      {"short right click", {{{{true, 2}, {false, 2}}, 2}, {{}, 0}}},
      {"held button reads down every time", {{{{true, 1}}, 1}, {{}, 1}, {{}, 1}, {{{false, 1}}, 0}}},
      {"release without a press", {{{{false, 1}}, 0}}},
      {"right click while left held", {{{{true, 1}}, 1}, {{{true, 2}, {false, 2}}, 3}, {{}, 1}}},
      {"two short clicks in one poll are one", {{{{true, 1}, {false, 1}, {true, 1}, {false, 1}}, 1}, {{}, 0}}},
  };
  for (const Case& c : cases) {
    ButtonLatch b;
    int n = 0;
    for (const Step& s : c.steps) {
      for (const Event& e : s.events) {
        if (e.press) {
          PressButton(b, e.bit);
        } else {
          ReleaseButton(b, e.bit);
        }
      }
      EXPECT_EQ(ReadButtons(b), s.reading) << c.name << ", reading " << n;
      ++n;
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
  EXPECT_EQ(count, KeyQueue::Capacity - 10 + 2);
  EXPECT_EQ(last2, 0);
  EXPECT_EQ(last1, 80);
}

}  // namespace

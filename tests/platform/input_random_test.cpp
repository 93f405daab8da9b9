/*
 * Checks the random numbers a program draws through the bound Platform, which holds the
 * generator's state: repeatable sequences, even spread and the edges of the ranges.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/input.h"
#include "core/platform.h"

namespace {

// Makes its own platform on each call, so the sequence starts anew; with a shared one the second
// call would carry on where the first stopped.
std::vector<int> Draw(int count, int n) {
  Platform p;
  ScopedPlatform bound(p);
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(Random(n));
  return values;
}

TEST(InputRandom, EveryFreshPlatformDrawsTheSameSequence) {
  const std::vector<int> first = Draw(200, 1000);
  EXPECT_EQ(first, Draw(200, 1000));
  // ...and it is a sequence, not a constant.
  int changes = 0;
  for (size_t i = 1; i < first.size(); ++i) changes += first[i] != first[i - 1] ? 1 : 0;
  EXPECT_GT(changes, 190);
}

TEST(InputRandom, IntegersCoverTheirRangeEvenly) {
  Platform p;
  ScopedPlatform bound(p);
  constexpr int Buckets = 10, Draws = 20000;
  int counts[Buckets] = {};
  for (int i = 0; i < Draws; ++i) {
    const int r = Random(Buckets);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, Buckets);
    ++counts[r];
  }
  double chi2 = 0;
  // 2000 draws are expected in each bucket; a count of 2100 adds 100 * 100 / 2000 = 5.
  for (int c : counts) chi2 += (c - Draws / Buckets) * double(c - Draws / Buckets) / (Draws / Buckets);
  EXPECT_LT(chi2, 27.9);  // 9 degrees of freedom, p = 0.001
}

TEST(InputRandom, EmptyRangesGiveZero) {
  Platform p;
  ScopedPlatform bound(p);
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-7), 0);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Random(1), 0);
}

TEST(InputRandom, RealsLieInTheHalfOpenUnitInterval) {
  Platform p;
  ScopedPlatform bound(p);
  double sum = 0;
  constexpr int Draws = 10000;
  for (int i = 0; i < Draws; ++i) {
    const double r = RandomReal();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    sum += r;
  }
  // The mean of 10000 even draws strays by about 0.003, so 0.02 leaves ample room.
  EXPECT_NEAR(sum / Draws, 0.5, 0.02);
}

}  // namespace

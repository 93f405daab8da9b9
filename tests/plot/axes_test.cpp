#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "plot/mapping.h"
#include "plot/plot.h"
#include "support/plot_screen.h"

namespace {

using plottest::PlotScreen;

void Draw(const AxisSettings& a) {
  const plottest::Window w;
  DrawAxes(a, w.Left, w.Top, w.Right, w.Bottom, 15, 15);
}

// Window columns of a window row that are set.
std::set<int> SetColumns(const PlotScreen& s, int row) {
  std::set<int> columns;
  for (int x = 0; x <= s.Win().Width(); ++x) {
    if (s.Set(x, row)) columns.insert(x);
  }
  return columns;
}

std::set<int> Sequence(int from, int step, int to) {
  std::set<int> out;
  for (int v = from; v <= to; v += step) out.insert(v);
  return out;
}

TEST(Axes, DefaultFlatAxesHaveTwentyTicksEachAndATwentyByTwentyDotGrid) {
  PlotScreen s;
  AxisSettings a;
  Draw(a);
  // Axes cross at (300, 200); ticks every 30 columns and every 20 rows, the
  // outermost on the window's edges.
  EXPECT_EQ(SetColumns(s, 198), Sequence(0, 30, 600));
  EXPECT_EQ(SetColumns(s, 202), Sequence(0, 30, 600));
  for (int m = -10; m <= 10; ++m) {
    if (m == 0) continue;
    const int row = 200 - 20 * m;
    for (int x = 298; x <= 302; ++x) EXPECT_TRUE(s.Set(x, row)) << x << "," << row;
    for (int k = -10; k <= 10; ++k) {
      if (k != 0) {
        EXPECT_TRUE(s.Set(300 + 30 * k, row)) << "dot " << k << "," << m;
      }
    }
  }
  // Two axis lines, 4 pixels off the axis for each of 40 ticks, 400 dots and nothing else.
  EXPECT_EQ(s.CountSetInWindow(), (601 + 401 - 1) + 40 * 4 + 400);
  // Nothing outside the window.
  EXPECT_EQ(GetPixel(19, 230), 0);
  EXPECT_EQ(GetPixel(621, 230), 0);
}

TEST(Axes, DotsOffLeavesOnlyAxesAndTicks) {
  PlotScreen s;
  AxisSettings a;
  a.DotsOn = false;
  Draw(a);
  EXPECT_EQ(s.CountSetInWindow(), (601 + 401 - 1) + 40 * 4);
}

TEST(Axes, FlatXTicksAndDotsFollowRangeAndInterval) {
  struct Case {
    const char* Name;
    double XMin, XMax, XIntervals;
    std::set<int> Columns;  // window columns set 2 rows above the X axis (row 200)
    int Total;              // pixels set in the window
  };
  const Case cases[] = {
      // Y axis at column -200: invisible with its ticks; X ticks 2..8; dots fill the window.
      {"XMin 2, XMax 8", 2, 8, 1, Sequence(0, 100, 600), 601 + 7 * 4 + 7 * 20},
      // Ticks at +-3, +-6, +-9; those at +-12 fall outside.
      {"XIntervals 3", -10, 10, 3, {30, 120, 210, 300, 390, 480, 570}, 1001 + 6 * 4 + 20 * 4 + 6 * 20},
      // An interval finer than a pixel ticks every column; the dots then cover the Y ticks.
      {"XIntervals 1E-30", -10, 10, 1e-30, Sequence(0, 1, 600), 1001 + 600 * 4 + 600 * 20},
      // A range far from 0: the walk to the window is skipped, the origin does not wrap in.
      {"far range", 1e9, 1e9 + 10, 1, Sequence(0, 60, 600), 601 + 11 * 4 + 11 * 20},
      {"far range, fine interval", 1e6, 1e6 + 1, 1e-3, Sequence(0, 1, 600), 601 + 601 * 4 + 601 * 20},
      // The widest range: every column ticked.
      {"range 1E30", -1e30, 1e30, 1, Sequence(0, 1, 600), 1001 + 600 * 4 + 600 * 20},
      // Unusable X axes keep their line (where it has one) but lose ticks and dots.
      {"zero interval", -10, 10, 0, {300}, 1001 + 20 * 4},
      {"negative interval", -10, 10, -1, {300}, 1001 + 20 * 4},
      {"minimum above maximum", 10, -10, 1, {300}, 1001 + 20 * 4},
      {"empty range: no vertical axis", 5, 5, 1, {}, 601},
  };
  for (const Case& c : cases) {
    PlotScreen s;
    AxisSettings a;
    a.XMin = c.XMin;
    a.XMax = c.XMax;
    a.XIntervals = c.XIntervals;
    Draw(a);
    EXPECT_EQ(SetColumns(s, 198), c.Columns) << c.Name;
    EXPECT_EQ(s.CountSetInWindow(), c.Total) << c.Name;
  }
}

TEST(Axes, ObliqueAxesTickEveryTwentyPixelsAlongTheDiagonal) {
  PlotScreen s;
  AxisSettings a;
  a.Is3D = true;
  Draw(a);
  // The X ticks: horizontal 5-pixel lines, d = Round(28.28 / sqrt 2) = 20.
  for (int n = 1; n <= 10; ++n) {
    for (int dx = -2; dx <= 2; ++dx) {
      EXPECT_TRUE(s.Set(300 - 20 * n + dx, 200 + 20 * n)) << "positive tick " << n;
      EXPECT_TRUE(s.Set(300 + 20 * n + dx, 200 - 20 * n)) << "negative tick " << n;
    }
  }
  // Row 220 holds the first X tick and the Z tick of -1, nothing else.
  std::set<int> row220 = Sequence(278, 1, 282);
  for (int x = 298; x <= 302; ++x) row220.insert(x);
  EXPECT_EQ(SetColumns(s, 220), row220);
  // Y ticks every 30 columns on the horizontal axis, crossed by the diagonal.
  std::set<int> row198 = Sequence(0, 30, 600);
  row198.insert(302);
  EXPECT_EQ(SetColumns(s, 198), row198);
  // The diagonal runs through the window's lower left corner region.
  EXPECT_TRUE(s.Set(150, 350));
  EXPECT_TRUE(s.Set(450, 50));
}

TEST(Axes, ObliqueAxesIgnoreTheDotsOption) {
  std::vector<uint8_t> with, without;
  {
    PlotScreen s;
    AxisSettings a;
    a.Is3D = true;
    Draw(a);
    with = s.Screen();
  }
  {
    PlotScreen s;
    AxisSettings a;
    a.Is3D = true;
    a.DotsOn = false;
    Draw(a);
    without = s.Screen();
  }
  EXPECT_EQ(with, without);
}

TEST(Axes, ObliqueAxesWithoutUsableXAxisDrawNoXTicks) {
  struct Case {
    const char* Name;
    double XIntervals, ZMin, ZMax;
  };
  const Case cases[] = {{"zero X interval", 0, -10, 10}, {"empty Z range", 1, 4, 4}, {"tiny X interval", 1e-30, -10, 10}};
  for (const Case& c : cases) {
    PlotScreen s;
    AxisSettings a;
    a.Is3D = true;
    a.XIntervals = c.XIntervals;
    a.ZMin = c.ZMin;
    a.ZMax = c.ZMax;
    Draw(a);
    if (c.ZMin < c.ZMax) {
      // Only the diagonal pixel and the Z tick in row 240 (n = 2 of the ticks).
      std::set<int> row240 = {260};
      for (int x = 298; x <= 302; ++x) row240.insert(x);
      EXPECT_EQ(SetColumns(s, 240), row240) << c.Name;
    } else {
      // The Z axis has no usable range: its origin row is off the window.
      EXPECT_EQ(SetColumns(s, 240), std::set<int>{300}) << c.Name;
    }
  }
}

TEST(Axes, DrawingRestoresTheWholeScreenViewportAndCopyMode) {
  PlotScreen s;
  SetWriteMode(XORPut);
  AxisSettings a;
  Draw(a);
  const GraphicsState& g = s.Plat().Graphics;
  EXPECT_EQ(g.WriteMode, CopyPut);
  EXPECT_EQ(g.ViewLeft, 0);
  EXPECT_EQ(g.ViewTop, 0);
  EXPECT_EQ(g.ViewRight, GetMaxX());
  EXPECT_EQ(g.ViewBottom, GetMaxY());
  EXPECT_TRUE(g.Clip);
}

// The oblique X ticks count the steps of a walk that adds the interval while
// the sum stays within XMax: twenty steps of 0.1 sum to 2.0000000000000004,
// beyond XMax 2, so the positive side has 20 ticks, not the 21 that 2 / 0.1
// would give. XMin -10 makes the scale small enough to show the 21st place.
TEST(Axes, ObliqueXTicksCountTheStepsOfTheAddingWalk) {
  PlotScreen s;
  AxisSettings a;
  a.Is3D = true;
  a.XMin = -10;
  a.XMax = 2;
  a.XIntervals = 0.1;
  Draw(a);
  PlotFrame frame;
  frame.Width = 600;
  frame.Height = 400;
  const int d = RoundToInt(ObliqueXScale(a, frame) / std::sqrt(2.0), 1000);
  ASSERT_GE(d, 2);
  // The ends of the tick n steps along the diagonal (negative n: the negative side).
  const auto tickAt = [&](int n) { return s.Set(300 - n * d - 2, 200 + n * d) && s.Set(300 - n * d + 2, 200 + n * d); };
  EXPECT_TRUE(tickAt(20));
  EXPECT_FALSE(tickAt(21));
  EXPECT_TRUE(tickAt(-100)) << "the negative side reaches XMin";
}

}  // namespace

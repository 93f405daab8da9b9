/*
 * Checks the arithmetic that turns world coordinates into window pixels. ObliqueXScale yields the
 * pixels per X unit that Project3D needs for 3-D points, while ColumnOf, RowOf and RiseOf map flat
 * plots linearly and return unrounded doubles. Rounding, the pixel limit and the test for usable
 * ranges are checked separately.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "plot/mapping.h"

namespace {

// Width and Height are the last column and row, so 600 by 400 spans columns 0 to 600.
PlotFrame Frame(int w, int h) {
  PlotFrame f;
  f.Width = static_cast<int16_t>(w);
  f.Height = static_cast<int16_t>(h);
  return f;
}

TEST(Mapping, ObliqueScaleFitsTheShorterHalfOfTheXAxis) {
  struct Case {
    const char* Name;
    double XMin, XMax;
    double Expected;
  };
  // 600 x 400, Z range -10..10: the origin sits at (300, 200); towards the lower
  // left the diagonal meets the bottom edge after 200 sqrt 2, towards the upper
  // right the right edge after 100 sqrt 10.
  const double d1 = 200 * std::sqrt(2.0);
  const double d2 = std::sqrt(300.0 * 300.0 + 100.0 * 100.0);
  // The tiny offsets in the divisors count: with a plain 10 the second case would be off by about
  // 6e-9, beyond the 1e-9 tolerance. In the third, 316.23 / 40 = 7.9 wins over 28.28.
  const Case cases[] = {
      {"defaults: the positive half is shorter", -10, 10, d1 / (10.000000001 / 1.0000000001)},
      {"XMax 0: the negative half decides", -10, 0, d2 / (9.999999999 / 1.0000000001)},
      {"a long negative half", -40, 10, std::min(d1 / (10.000000001 / 1.0000000001), d2 / (39.999999999 / 1.0000000001))},
  };
  for (const Case& c : cases) {
    AxisSettings a;
    a.XMin = c.XMin;
    a.XMax = c.XMax;
    EXPECT_NEAR(ObliqueXScale(a, Frame(600, 400)), c.Expected, 1e-9) << c.Name;
  }
  AxisSettings defaults;
  EXPECT_NEAR(ObliqueXScale(defaults, Frame(600, 400)), 28.28, 0.01);
}

TEST(Mapping, ProjectionMovesPositiveXDownAndLeft) {
  struct Case {
    double X, Y, Z;
    int Column, Row;
  };
  // One Y unit is 30 columns and one Z unit 20 rows. The X shift is limited separately and then
  // added, so results may pass 10000 yet still fit 16 bits.
  const Case cases[] = {
      {0, 0, 0, 300, 200},        // the origin in the middle of the window
      {1, 0, 0, 280, 220},        // one X interval: 28.28 / sqrt 2 = 20 each way
      {-1, 0, 0, 320, 180},
      {0, -10, -10, 0, 400},      // YMin, ZMin: the lower left corner
      {0, 10, 10, 600, 0},
      {2, 5, 5, 450 - 40, 100 + 40},
      {0, 1e30, 0, 10000, 200},   // limited before rounding
      {0, 0, -1e300, 300, 400 + 10000},
      {1e30, 0, 0, 300 - 10000, 200 + 10000},
      {0, std::numeric_limits<double>::infinity(), 0, 10000, 200},
  };
  AxisSettings a;
  const double scale = ObliqueXScale(a, Frame(600, 400));
  for (const Case& c : cases) {
    // No case expects -1, so an output left unwritten shows up.
    int16_t column = -1, row = -1;
    Project3D(a, Frame(600, 400), c.X, c.Y, c.Z, scale, column, row);
    EXPECT_EQ(column, c.Column) << c.X << " " << c.Y << " " << c.Z;
    EXPECT_EQ(row, c.Row) << c.X << " " << c.Y << " " << c.Z;
  }
}

TEST(Mapping, FlatMappingStretchesEachRangeOverTheWindow) {
  AxisSettings a;
  a.XMin = 2;
  a.XMax = 8;
  a.YMin = -1;
  a.YMax = 3;
  EXPECT_DOUBLE_EQ(ColumnOf(a, Frame(600, 400), 2), 0);
  EXPECT_DOUBLE_EQ(ColumnOf(a, Frame(600, 400), 5), 300);
  EXPECT_DOUBLE_EQ(ColumnOf(a, Frame(600, 400), 8), 600);
  EXPECT_DOUBLE_EQ(RowOf(a, Frame(600, 400), -1), 400);
  EXPECT_DOUBLE_EQ(RowOf(a, Frame(600, 400), 3), 0);
  // Both axes have 100 pixels per unit here. RiseOf counts up from the bottom edge and RowOf down
  // from the top, so the two add up to Height.
  EXPECT_DOUBLE_EQ(RowOf(a, Frame(600, 400), 0), 300);
  EXPECT_DOUBLE_EQ(RiseOf(a, Frame(600, 400), 0), 100);
}

TEST(Mapping, PixelsRoundHalvesAwayFromZeroAndStayWithinTheLimit) {
  struct Case {
    double Value;
    int Pixel;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // NaN needs a fixed result because converting it to an integer is undefined in C++; it takes the
  // positive limit.
  const Case cases[] = {
      {2.5, 3},        {-2.5, -3},      {2.4999, 2},   {-0.5, -1},
      {9999.6, 10000}, {1e300, 10000},  {-inf, -10000}, {std::nan(""), 10000},
  };
  for (const Case& c : cases) EXPECT_EQ(LimitedPixel(c.Value), c.Pixel) << c.Value;
  EXPECT_EQ(RoundToInt(1e30, 32767), 32767);
  EXPECT_EQ(RoundToInt(-1e30, 32767), -32767);
}

TEST(Mapping, EmptyOrOverflowingRangesAreNotUsable) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(RangeUsable(-10, 10));
  // Reversed ends are allowed; only a zero width, which would divide by zero, or a non-finite one
  // is refused.
  EXPECT_TRUE(RangeUsable(10, -10));
  EXPECT_FALSE(RangeUsable(3, 3));
  // Both ends are finite, but their difference of 3.4e308 overflows a double.
  EXPECT_FALSE(RangeUsable(-1.7e308, 1.7e308));
  EXPECT_FALSE(RangeUsable(0, inf));
}

}  // namespace

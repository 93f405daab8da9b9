#include <cmath>

#include <gtest/gtest.h>

#include "plot/plot.h"
#include "support/plot_screen.h"

namespace {

using plottest::KeyAt;
using plottest::PlotScreen;

constexpr int Ink = 14;
constexpr double Pi = 3.14159265358979;

TEST(PolarPlot, ConstantRadiusClosesTheCircleOverThreeHundredSixtyOneDegrees) {
  PlotScreen s;
  AxisSettings a;
  s.Plot("R=5", SmartConnect, a, Ink, a.StartAngle, a.EndAngle);
  EXPECT_EQ(s.Io().Pauses, 361);  // one 10 ms flash per degree
  EXPECT_EQ(s.Io().Time, 3610u);
  // An ellipse of 150 by 100 pixels around (300, 200).
  for (int d = 0; d < 360; d += 10) {
    const int x = static_cast<int>(std::lround(300 + 150 * std::cos(d * Pi / 180)));
    const int y = static_cast<int>(std::lround(200 - 100 * std::sin(d * Pi / 180)));
    EXPECT_GE(s.CountSet(x - 1, y - 1, x + 1, y + 1), 1) << d;
  }
  // Only the segment from degree 359 back to 360 sets (450, 201).
  EXPECT_TRUE(s.Set(450, 201));
  // The flashing radius left nothing behind.
  EXPECT_EQ(s.CountSet(250, 150, 350, 250), 0);
}

TEST(PolarPlot, AngleRangeBecomesWholeDegrees) {
  struct Case {
    const char* Name;
    uint8_t Radians;
    double Start, End;
    int Samples;
  };
  const Case cases[] = {
      {"degrees 0 to 90", 0, 0, 90, 91},
      {"radians 0 to 1.57", 1, 0, 1.57, 91},
      {"start above end", 1, 2, 1, 0},
      {"beyond the 16-bit degree range", 0, 1e9, 2e9, 1},
      {"half degrees round away from zero", 0, -0.5, 0.5, 3},
  };
  for (const Case& c : cases) {
    PlotScreen s;
    AxisSettings a;
    a.Radians = c.Radians;
    s.Plot("R=5", SmartConnect, a, Ink, c.Start, c.End);
    EXPECT_EQ(s.Io().Pauses, c.Samples) << c.Name;
    EXPECT_EQ(s.CountSetInWindow() > 0, c.Samples > 0) << c.Name;
  }
  // A quarter turn stays in the upper right quadrant.
  PlotScreen s;
  AxisSettings a;
  a.Radians = false;
  s.Plot("R=5", SmartConnect, a, Ink, 0, 90);
  EXPECT_EQ(s.CountSet(0, 0, 298, 400), 0);
  EXPECT_EQ(s.CountSet(0, 202, 600, 400), 0);
}

TEST(PolarPlot, InequalitiesHatchRadiallyOutwardOrThroughTheOrigin) {
  {
    PlotScreen s;
    AxisSettings a;
    s.Plot("R>2", SmartConnect, a, Ink, a.StartAngle, a.EndAngle);
    // Degree 0's hatch runs along row 200 from the circle (column 360) past the edge.
    EXPECT_EQ(s.CountSet(370, 200, 600, 200), 231);
    // Inside the circle nothing is hatched; the lines reach both side edges.
    EXPECT_EQ(s.CountSet(290, 195, 310, 205), 0);
    EXPECT_GT(s.CountSet(595, 150, 600, 250), 50);
    EXPECT_GT(s.CountSet(0, 150, 5, 250), 50);
  }
  {
    PlotScreen s;
    AxisSettings a;
    s.Plot("R<2", SmartConnect, a, Ink, a.StartAngle, a.EndAngle);
    // Degree 0's line crosses through the origin to the far left edge; the
    // lines of all degrees pass the origin and reach both side edges.
    EXPECT_EQ(s.CountSet(0, 200, 200, 200), 201);
    EXPECT_GT(s.CountSet(290, 195, 310, 205), 0);
    EXPECT_GT(s.CountSet(595, 150, 600, 250), 50);
    EXPECT_GT(s.CountSet(0, 150, 5, 250), 50);
  }
}

TEST(PolarPlot, ObliqueFormLiesInTheZeroPlaneWithoutRadiusCursor) {
  PlotScreen s;
  AxisSettings a;
  a.Is3D = true;
  s.Plot("R=5", SmartConnect, a, Ink, a.StartAngle, a.EndAngle);
  EXPECT_EQ(s.Io().Pauses, 0);
  EXPECT_TRUE(s.Set(200, 300));  // T = 0: x = 5 on the oblique axis
  EXPECT_TRUE(s.Set(450, 200));  // T = 90: y = 5 on the horizontal axis
  EXPECT_TRUE(s.Set(400, 100));  // T = 180: x = -5
}

TEST(PolarPlot, CancelStopsBeforeTheNextDegree) {
  PlotScreen s;
  s.Script({KeyAt(11, 27)});
  AxisSettings a;
  s.Plot("R=5", SmartConnect, a, Ink, a.StartAngle, a.EndAngle);
  EXPECT_EQ(s.Io().Pauses, 10);
  EXPECT_EQ(s.CountSet(250, 150, 350, 250), 0);  // no radius left on the screen
  EXPECT_GT(s.CountSetInWindow(), 0);
  EXPECT_EQ(s.CountSet(0, 0, 420, 400), 0);  // degrees 0 to 9 only
}

}  // namespace

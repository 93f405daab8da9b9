/*
 * Plots formulas as oblique 3-D surfaces and checks them in two ways: by set pixels in rectangles
 * placed from the projection, and by MouseReads, which counts the grid points sampled. Each case
 * has its own PlotScreen and starts from the Oblique() settings, so no pixels or counts carry
 * over. Settings that cannot be plotted must leave both counts at zero.
 */
#include <gtest/gtest.h>

#include "plot/plot.h"
#include "support/plot_screen.h"

namespace {

using plottest::KeyAt;
using plottest::PlotScreen;

constexpr int Ink = 14;

AxisSettings Oblique() {
  AxisSettings a;
  a.Is3D = true;
  return a;
}

TEST(SurfacePlot, DefaultGridSamplesFortyOneLinesIntoAFlatParallelogram) {
  PlotScreen s;
  s.Plot("Z=0", SmartConnect, Oblique(), Ink);
  EXPECT_EQ(s.Io().MouseReads, 41 * 41);  // one cancel poll per grid point
  // Corners (x, y) = (-10, -10) at (200, 0), (-10, 10) at (800, 0), (10, -10) at (-200, 400).
  EXPECT_EQ(s.CountSet(0, 0, 100, 50), 0);
  // The right edge runs from (800, 0) to (400, 400), so at row 320 it has reached column 480, left
  // of this box.
  EXPECT_EQ(s.CountSet(520, 320, 600, 400), 0);
  // Inside, the interleave pattern covers about half of the pixels.
  const int inside = s.CountSet(302, 202, 311, 207);
  EXPECT_GT(inside, 15);
  EXPECT_LT(inside, 50);
}

TEST(SurfacePlot, PointsStyleSetsOneDotPerGridPointAfterTheFirstLineAndSample) {
  PlotScreen s;
  s.Plot("Z=0", PlotPoints, Oblique(), Ink);
  // Grid point (i, j) projects to column 15 j - 10 i + 200, row 10 i.
  int expected = 0;
  for (int i = 1; i <= 40; ++i) {
    for (int j = 1; j <= 40; ++j) {
      const int column = 15 * j - 10 * i + 200;
      // Points off the sides are clipped: i = 40, j = 1 gives 15 - 400 + 200 = -185.
      if (column >= 0 && column <= 600) {
        ++expected;
        EXPECT_TRUE(s.Set(column, 10 * i)) << i << "," << j;
      }
    }
  }
  // No two grid points share a pixel, so an equal total also rules out stray dots.
  EXPECT_EQ(s.CountSetInWindow(), expected);
}

TEST(SurfacePlot, SmartStyleDropsThePoleThatLineStyleDrawsAsASpike) {
  struct Case {
    uint8_t Style;
    bool Spike;
  };
  for (const Case& c : {Case{SmartConnect, false}, Case{LineConnect, true}}) {
    PlotScreen s;
    AxisSettings a = Oblique();
    a.XMin = 0;  // nothing behind the pole
    // At the origin this gives 1/0.01 = 100, but one unit away only about 0.99.
    s.Plot("Z=1/(X*X+Y*Y+0.01)", c.Style, a, Ink);
    const int aboveSurface = s.CountSet(285, 0, 315, 80);
    if (c.Spike) {
      EXPECT_GT(aboveSurface, 200);
    } else {
      EXPECT_EQ(aboveSurface, 0);
    }
  }
}

TEST(SurfacePlot, SampleIntervalsTheRowsCannotHoldDrawNothing) {
  struct Case {
    const char* Name;
    double SampleInterval;
    // One poll per grid point, so a single cell costs 2 * 2 = 4.
    int Polls;
  };
  const Case cases[] = {
      {"zero", 0, 0},
      {"negative: it walks away from the ranges", -0.5, 0},
      {"641 samples per line", 20.0 / 640, 0},
      {"larger than the range: one cell", 25, 4},
  };
  for (const Case& c : cases) {
    PlotScreen s;
    AxisSettings a = Oblique();
    a.SampleInterval = c.SampleInterval;
    s.Plot("Z=0", SmartConnect, a, Ink);
    EXPECT_EQ(s.Io().MouseReads, c.Polls) << c.Name;
    EXPECT_EQ(s.CountSetInWindow() > 0, c.Polls > 0) << c.Name;
  }
}

TEST(SurfacePlot, EmptyRangesOrZeroXIntervalDrawNothing) {
  struct Case {
    const char* Name;
    double ZMin, ZMax, XIntervals;
  };
  const Case cases[] = {{"empty Z range", 1, 1, 1}, {"zero X interval", -10, 10, 0}};
  for (const Case& c : cases) {
    PlotScreen s;
    AxisSettings a = Oblique();
    a.ZMin = c.ZMin;
    a.ZMax = c.ZMax;
    a.XIntervals = c.XIntervals;
    s.Plot("Z=0", SmartConnect, a, Ink);
    EXPECT_EQ(s.CountSetInWindow(), 0) << c.Name;
    EXPECT_EQ(s.Io().MouseReads, 0) << c.Name;
  }
}

TEST(SurfacePlot, CancelKeepsTheCellsDrawnSoFar) {
  PlotScreen s;
  // Ten lines of 41 polls pass before Esc (27), so the last full line is i = 9: x = -10 + 9 * 0.5
  // = -5.5, at row 90.
  s.Script({KeyAt(41 * 10, 27)});
  s.Plot("Z=0", SmartConnect, Oblique(), Ink);
  // Lines up to x = -5.5 are drawn: rows 0 to 90; nothing in front.
  EXPECT_GT(s.CountSet(0, 0, 600, 90), 0);
  EXPECT_EQ(s.CountSet(0, 100, 600, 400), 0);
}

}  // namespace

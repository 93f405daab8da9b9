#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "core/input.h"
#include "plot/plot.h"
#include "support/plot_screen.h"

namespace {

using plottest::ButtonsAt;
using plottest::KeyAt;
using plottest::PlotScreen;

constexpr int Ink = 14;

// Set pixels of one window column between two rows.
int ColumnCount(const PlotScreen& s, int x, int y1 = 0, int y2 = 400) { return s.CountSet(x, y1, x, y2); }

// The row of y = x at window column i in the default ranges.
int DiagonalRow(int i) { return static_cast<int>(std::lround(400 - i * 2.0 / 3.0)); }

TEST(CartesianPlot, AsymptoteIsDashedAndUnjoinedOnlyInSmartStyle) {
  // y = 1/(x - 0.01): beyond the bottom at column 300, beyond the top at 301.
  struct Case {
    const char* Name;
    uint8_t Style;
  };
  const Case cases[] = {{"smart", SmartConnect}, {"line", LineConnect}, {"points", PlotPoints}};
  for (const Case& c : cases) {
    PlotScreen s;
    AxisSettings a;
    s.Plot("Y=1/(X-0.01)", c.Style, a, Ink);
    const int column301 = ColumnCount(s, 301);
    if (c.Style == SmartConnect) {
      // A dashed line over the whole height at the second column, nothing joining the two sides.
      EXPECT_GT(column301, 150) << c.Name;
      EXPECT_LT(column301, 390) << c.Name;
      EXPECT_EQ(ColumnCount(s, 300), 0) << c.Name;
    } else if (c.Style == LineConnect) {
      // A near-vertical joint crosses every row in columns 300 and 301.
      for (int y = 0; y <= 400; ++y) EXPECT_TRUE(s.Set(300, y) || s.Set(301, y)) << c.Name << " row " << y;
    } else {
      // Single pixels: one per sample inside the window (columns 298 to 303 fall outside).
      EXPECT_EQ(s.CountSetInWindow(), 601 - 6) << c.Name;
      for (int x = 0; x <= 600; ++x) EXPECT_LE(ColumnCount(s, x), 1) << c.Name << " column " << x;
    }
  }
}

TEST(CartesianPlot, CurveThatLeavesAndReentersAtTheTopIsJoinedInSmartStyle) {
  // y = 1/x^2 leaves at the top on both sides of 0 (0 itself is undefined).
  PlotScreen smart, line;
  AxisSettings a;
  smart.Plot("Y=1/(X*X+0.0001)", SmartConnect, a, Ink);
  line.Plot("Y=1/(X*X+0.0001)", LineConnect, a, Ink);
  EXPECT_EQ(smart.Screen(), line.Screen());
}

TEST(CartesianPlot, InequalitiesStripeEverySecondColumnWithTheBoundaryBrokenWhenStrict) {
  struct Case {
    const char* Equation;
    bool Up;
    bool Strict;
  };
  const Case cases[] = {{"Y>X", true, true}, {"Y>=X", true, false}, {"Y<X", false, true}, {"Y<=X", false, false}};
  for (const Case& c : cases) {
    PlotScreen s;
    AxisSettings a;
    s.Plot(c.Equation, SmartConnect, a, Ink);
    int boundary = 0;
    for (int i = 2; i <= 598; ++i) {
      const int r = DiagonalRow(i);
      const int stripe = c.Up ? ColumnCount(s, i, 0, r - 2) : ColumnCount(s, i, r + 2, 400);
      const int length = c.Up ? r - 1 : 400 - r - 1;
      if (i % 2 == 0) {
        EXPECT_EQ(stripe, length) << c.Equation << " column " << i;
      } else {
        EXPECT_EQ(stripe, 0) << c.Equation << " column " << i;
      }
      boundary += s.Set(i, r);
    }
    if (c.Strict) {
      EXPECT_GT(boundary, 597 * 2 / 5) << c.Equation;
      EXPECT_LT(boundary, 597 * 3 / 5) << c.Equation;
    } else {
      EXPECT_EQ(boundary, 597) << c.Equation;
    }
  }
}

TEST(CartesianPlot, XOfYSamplesRowsAndHatchesHorizontally) {
  // x = y: column 1.5 j at row 400 - j; hatch to the right from every even row.
  PlotScreen s;
  AxisSettings a;
  s.Plot("X>=Y", SmartConnect, a, Ink);
  for (int row = 2; row <= 398; ++row) {
    const int j = 400 - row;
    const int c = static_cast<int>(std::lround(1.5 * j));
    // The mapping may land half a pixel either way of 1.5 j.
    EXPECT_TRUE(s.Set(c - 1, row) || s.Set(c, row) || s.Set(c + 1, row)) << "boundary in row " << row;
    const int right = s.CountSet(c + 2, row, 600, row);
    if (row % 2 == 0) {
      EXPECT_EQ(right, 600 - c - 1) << "stripe in row " << row;
    } else {
      EXPECT_EQ(right, 0) << "row " << row;
    }
    EXPECT_EQ(s.CountSet(0, row, c - 2, row), 0) << "left of row " << row;
  }
}

TEST(CartesianPlot, PointsStyleKeepsEverySampleIncludingTheFirst) {
  struct Case {
    const char* Equation;
    int Pixels;
  };
  for (const Case& c : {Case{"Y=X", 601}, Case{"X=Y", 401}}) {
    PlotScreen s;
    AxisSettings a;
    s.Plot(c.Equation, PlotPoints, a, Ink);
    EXPECT_EQ(s.CountSetInWindow(), c.Pixels) << c.Equation;
    EXPECT_TRUE(s.Set(0, 400)) << c.Equation;  // the first sample, in the lower left corner
  }
}

TEST(CartesianPlot, StepsOfIntHaveNoConnectorsInSmartStyle) {
  // INT(X) steps from row 200 to row 180 at column 330 (x = 1).
  struct Case {
    uint8_t Style;
    bool Connected;
  };
  for (const Case& c : {Case{SmartConnect, false}, Case{LineConnect, true}}) {
    PlotScreen s;
    AxisSettings a;
    s.Plot("Y=INT(X)", c.Style, a, Ink);
    EXPECT_TRUE(s.Set(329, 200));
    EXPECT_TRUE(s.Set(330, 180));
    const int between = s.CountSet(329, 182, 330, 198);
    if (c.Connected) {
      EXPECT_GE(between, 17);
    } else {
      EXPECT_EQ(between, 0);
    }
  }
}

TEST(CartesianPlot, ObliqueFormsDrawOnTheZeroPlaneWithHorizontalOrDiagonalHatch) {
  AxisSettings a;
  a.Is3D = true;
  {
    // Y = 0 runs along the X axis: (x, 0, 0) at (300 - 20x, 200 + 20x).
    PlotScreen s;
    s.Plot("Y=0", SmartConnect, a, Ink);
    for (int x = -9; x <= 9; ++x) EXPECT_TRUE(s.Set(300 - 20 * x, 200 + 20 * x)) << x;
    EXPECT_EQ(s.CountSetInWindow(), 401);  // one pixel per row of the diagonal, no progress line
  }
  {
    // Y >= 0 stripes 500 pixels to the right of every second sample.
    PlotScreen s;
    s.Plot("Y>=0", SmartConnect, a, Ink);
    EXPECT_EQ(s.CountSet(281, 220, 600, 220), 320);  // x = 1 is sample 330, an even one
    EXPECT_EQ(s.CountSet(0, 220, 278, 220), 0);
  }
  {
    // X = 0 runs along the horizontal axis; X >= 0 hatches down-left towards larger x.
    PlotScreen s;
    s.Plot("X>=0", SmartConnect, a, Ink);
    // Diagonal stripes, one every 3 columns, fill the lower half; nothing above the axis.
    EXPECT_GT(s.CountSet(0, 210, 300, 400), 15000);
    EXPECT_LT(s.CountSet(0, 210, 300, 400), 25000);
    EXPECT_EQ(s.CountSet(0, 0, 600, 190), 0);
  }
}

TEST(CartesianPlot, CancelStopsAtOnceAndLeavesNoProgressLine) {
  struct Case {
    const char* Name;
    std::vector<plottest::Event> Inputs;
    int ColumnsDrawn;  // samples done before the plot stopped
  };
  const Case cases[] = {
      {"Esc at the first sample", {KeyAt(1, 27)}, 0},
      // The first point stays: the progress line never covers a drawn sample.
      {"Esc at the second sample", {KeyAt(2, 27)}, 1},
      {"Esc at sample 100", {KeyAt(101, 27)}, 100},
      {"right button at sample 100", {ButtonsAt(101, 2)}, 100},
      {"left button does not cancel", {ButtonsAt(101, 1)}, 601},
      {"another key does not cancel", {KeyAt(101, 'a')}, 601},
      {"an extended key is read over two samples", {KeyAt(101, 0), KeyAt(101, 72)}, 601},
  };
  for (const Case& c : cases) {
    PlotScreen s;
    for (const plottest::Event& e : c.Inputs) s.Io().Events.push_back(e);
    AxisSettings a;
    s.Plot("Y=X", SmartConnect, a, Ink);
    for (int x = 0; x <= 600; ++x) {
      EXPECT_EQ(ColumnCount(s, x) > 0, x < c.ColumnsDrawn) << c.Name << " column " << x;
      EXPECT_LE(ColumnCount(s, x), 2) << c.Name << " column " << x;
    }
    EXPECT_TRUE(s.Io().Events.empty()) << c.Name;  // the keys were read, none stays waiting
  }
}

TEST(CartesianPlot, ExtremeOrEmptySettingsNeitherHangNorDraw) {
  struct Case {
    const char* Name;
    double XMin, XMax, YMin, YMax;
    bool Draws;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"empty X range", 3, 3, -10, 10, false},
      {"empty Y range", -10, 10, 2, 2, false},
      {"infinite X range", -inf, 10, -10, 10, false},
      {"X range 1E30", -1e30, 1e30, -1e30, 1e30, true},
      {"X range 1E-30", 0, 1e-30, -1, 1, true},
  };
  for (const Case& c : cases) {
    PlotScreen s;
    AxisSettings a;
    a.XMin = c.XMin;
    a.XMax = c.XMax;
    a.YMin = c.YMin;
    a.YMax = c.YMax;
    s.Plot("Y=X", SmartConnect, a, Ink);
    EXPECT_EQ(s.CountSetInWindow() > 0, c.Draws) << c.Name;
    EXPECT_EQ(s.Io().MouseReads > 0, c.Draws) << c.Name;
    // Nothing beyond the window.
    EXPECT_EQ(GetPixel(19, 200) + GetPixel(621, 200) + GetPixel(300, 29) + GetPixel(300, 431), 0) << c.Name;
  }
}

TEST(PlotEquation, EveryPlotRestoresTheStandingGraphicsState) {
  struct Case {
    const char* Equation;
    uint8_t Is3D;
  };
  const Case cases[] = {{"Y>1/(X-0.01)", 0}, {"X<Y", 0}, {"R>2", 0}, {"Y>=X", 1}, {"R<3", 1}, {"Z=X*Y/10", 1},
                        {"Q=1", 0}};
  for (const Case& c : cases) {
    PlotScreen s;
    MouseShowCursor();
    const int shows = s.Plat().Mouse.ShowCounter;
    AxisSettings a;
    a.Is3D = c.Is3D;
    s.Plot(c.Equation, SmartConnect, a, Ink);
    const GraphicsState& g = s.Plat().Graphics;
    EXPECT_EQ(g.WriteMode, CopyPut) << c.Equation;
    EXPECT_EQ(g.LineStyle, SolidLn) << c.Equation;
    EXPECT_EQ(g.ViewLeft, 0) << c.Equation;
    EXPECT_EQ(g.ViewTop, 0) << c.Equation;
    EXPECT_EQ(g.ViewRight, GetMaxX()) << c.Equation;
    EXPECT_EQ(g.ViewBottom, GetMaxY()) << c.Equation;
    EXPECT_EQ(s.Plat().Mouse.ShowCounter, shows) << c.Equation;
  }
}

}  // namespace

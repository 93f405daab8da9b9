// Settings at the ends of what the number entry accepts: every kind of plot
// ends, and nothing is drawn outside the window.
#include <gtest/gtest.h>

#include "plot/plot.h"
#include "support/plot_screen.h"

namespace {

using plottest::KeyAt;
using plottest::PlotScreen;

// Pixels of the screen outside the test window that are not 0.
int SetOutsideWindow(const PlotScreen& s) {
  const plottest::Window& w = s.Win();
  int n = 0;
  for (int y = 0; y <= GetMaxY(); ++y) {
    for (int x = 0; x <= GetMaxX(); ++x) {
      const bool inside = x >= w.Left && x <= w.Right && y >= w.Top && y <= w.Bottom;
      if (!inside) n += s.ScreenPixel(x, y) != 0;
    }
  }
  return n;
}

TEST(PlotExtremes, HugeAndTinySettingsEndAndStayInTheWindow) {
  struct Case {
    const char* Name;
    double Range;     // every axis runs from -Range to Range
    double Interval;  // every interval, and the sample interval
  };
  const Case settings[] = {
      {"ranges 1E30, intervals 1E-30", 1e30, 1e-30},
      {"ranges 1E-30, intervals 1E30", 1e-30, 1e30},
      {"ranges 1E30, intervals 1E30", 1e30, 1e30},
      {"ranges 1E-30, intervals 1E-30", 1e-30, 1e-30},
  };
  const char* equations[] = {"Y=X*X", "Y>1/X", "X<=Y*Y", "R>T", "Z=X*Y"};
  for (const Case& c : settings) {
    for (uint8_t is3D : {uint8_t{0}, uint8_t{1}}) {
      for (const char* equation : equations) {
        PlotScreen s;
        // A surface of many lines is stopped after a while: it would end, just later.
        s.Script({KeyAt(5000, 27)});
        AxisSettings a;
        a.XMin = a.YMin = a.ZMin = -c.Range;
        a.XMax = a.YMax = a.ZMax = c.Range;
        a.XIntervals = a.YIntervals = a.ZIntervals = a.SampleInterval = c.Interval;
        a.Is3D = is3D;
        a.Radians = true;
        const plottest::Window& w = s.Win();
        DrawAxes(a, w.Left, w.Top, w.Right, w.Bottom, 15, 15);
        s.Plot(equation, SmartConnect, a, 14, -1e30, 1e30);
        EXPECT_EQ(SetOutsideWindow(s), 0) << c.Name << ", " << equation << (is3D ? " in 3-D" : "");
        EXPECT_LE(s.Io().MouseReads, 66000) << c.Name << ", " << equation;
      }
    }
  }
}

}  // namespace

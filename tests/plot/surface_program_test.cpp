// Surfaces set up and graphed through the menus: heights far from 0, and
// ranges walked backwards by a negative sample interval.
#include <gtest/gtest.h>

#include <string>

#include "app/layout.h"
#include "core/graph.h"
#include "support/program_harness.h"

namespace {

// Keys that give the item with this hot letter a new value in the entry line.
std::string Value(char letter, const std::string& value) {
  return std::string("key ") + letter + "\nkey Esc\ntype " + value + "\nkey Enter\n";
}

// 3-D mode, the settings typed in the Axis Info pull-down (which is then
// left), and the equation; the plot is drawn in style (a Graph Options letter).
std::string Surface(const std::string& axisKeys, const std::string& equation, char style) {
  return "key Enter\nwait 100\nkey a\nkey d\n" + axisKeys + "key Esc\nkey o\nkey " + style +
         "\nkey Alt+E\ntype " + equation + "\nkey Enter\nkey Alt+G\nidle\n";
}

int LitInWindow(const ProgramRun& run, int colour) {
  ScopedPlatform bound(*run.Machine);
  return run.CountColor(GraphLeft(), GraphTop(), GetMaxX(), GraphBottom(), colour);
}

// Pixels of the status bar that differ between the runs.
int StatusDifferences(const ProgramRun& a, const ProgramRun& b) {
  ScopedPlatform bound(*a.Machine);
  int n = 0;
  for (int y = GetMaxY() - TextHeight(" ") - 1; y <= GetMaxY(); ++y) {
    for (int x = 0; x <= GetMaxX(); ++x) n += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
  }
  return n;
}

constexpr int FirstColour = 15;

TEST(SurfaceProgram, HeightsFarFromZeroAreDrawnInSmartStyleAsInLineStyle) {
  struct Case {
    const char* Equation;
    const char* ZMin;
    const char* ZMax;
  };
  // With the default X range the first two grid lines lie above the window,
  // the only lines whose corners smart style may leave out here.
  const Case cases[] = {{"Z=25", "20", "30"}, {"Z=7+SIN(X)", "5", "10"}, {"Z=0", "-10", "10"}};
  for (const Case& c : cases) {
    const std::string z = "key z\n" + Value('n', c.ZMin) + Value('x', c.ZMax) + "key Esc\n";
    const ProgramRun smart = RunProgram(Surface(z, c.Equation, 's'));
    const ProgramRun line = RunProgram(Surface(z, c.Equation, 'l'));
    EXPECT_EQ(smart.Shell->Settings.Axis.ZMin, std::stod(c.ZMin));
    // A flat or gently waving patterned surface over most of the window.
    EXPECT_GT(LitInWindow(smart, FirstColour), 40000) << c.Equation << SaveScreenForFailure(smart);
    EXPECT_EQ(ScreenDifferences(smart, line), 0) << c.Equation << SaveScreenForFailure(smart);
  }
}

TEST(SurfaceProgram, ANegativeSampleIntervalWalksReversedRangesAndNothingElse) {
  const std::string reversed =
      "key x\n" + Value('n', "10") + Value('x', "-10") + "key Esc\nkey y\n" + Value('n', "10") + Value('x', "-10") + "key Esc\n";
  const std::string backwards = Value('s', "-0.5");
  const ProgramRun mirrored = RunProgram(Surface(reversed + backwards, "Z=X/4", 's'));
  const ProgramRun empty = RunProgram(Surface(backwards, "Z=X/4", 's'));
  const ProgramRun ordinary = RunProgram(Surface("", "Z=X/4", 's'));
  const ProgramRun unplotted = RunProgram("key Enter\nwait 100\nkey a\nkey d\nkey Esc\nidle\n");
  ASSERT_EQ(mirrored.Shell->Settings.Axis.SampleInterval, -0.5);
  ASSERT_EQ(mirrored.Shell->Settings.Axis.XMin, 10);
  ASSERT_GT(LitInWindow(ordinary, FirstColour), 40000);
  // Reversed ranges walked backwards: the 40 x 40 cells are drawn.
  EXPECT_GT(LitInWindow(mirrored, FirstColour), 40000) << SaveScreenForFailure(mirrored);
  // Ordinary ranges walked backwards: no cell, the axes alone.
  EXPECT_EQ(LitInWindow(empty, FirstColour), LitInWindow(unplotted, FirstColour)) << SaveScreenForFailure(empty);
  for (const ProgramRun* run : {&mirrored, &empty}) {
    EXPECT_EQ(StatusDifferences(*run, ordinary), 0) << "no message" << SaveScreenForFailure(*run);
    EXPECT_EQ(run->Shell->Settings.GraphColor, ordinary.Shell->Settings.GraphColor) << "the colour moves on";
  }
}

}  // namespace

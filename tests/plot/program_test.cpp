// The Graph command through the whole program: menus, equation entry, plot.
#include <string>

#include <gtest/gtest.h>

#include "app/layout.h"
#include "app/menu_tree.h"
#include "core/graph.h"
#include "support/program_harness.h"

namespace {

struct GraphWindowRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The layout's graph window of the screen the run left.
GraphWindowRect WindowOf(const ProgramRun& run) {
  ScopedPlatform bound(*run.Machine);
  return {GraphLeft(), GraphTop(), GetMaxX(), GraphBottom()};
}

// Pixels of the colour around the world point (x, y) of the default ranges.
int InkNear(const ProgramRun& run, double x, double y, int colour) {
  const GraphWindowRect w = WindowOf(run);
  const int cx = w.Left + static_cast<int>((w.Right - w.Left) * (x + 10) / 20 + 0.5);
  const int cy = w.Bottom - static_cast<int>((w.Bottom - w.Top) * (y + 10) / 20 + 0.5);
  int ink = 0;
  for (int py = cy - 1; py <= cy + 1; ++py) {
    for (int px = cx - 1; px <= cx + 1; ++px) ink += run.Pixel(px, py) == colour;
  }
  return ink;
}

TEST(GraphProgram, TypedEquationIsPlottedAcrossTheWindowInTheGraphColour) {
  const ProgramRun run = RunProgram("key Enter\nkey Alt+E\ntype Y=X\nkey Enter\nkey Alt+G\nwait 3000\n");
  const ProgramRun unplotted = RunProgram("key Enter\nkey Alt+E\ntype Y=X\nkey Enter\nwait 300\n");
  ASSERT_EQ(run.ScriptError, "");
  // Points of y = x away from the axes and the dots, at both ends and in between.
  for (double v : {-9.5, -4.5, 3.5, 9.5}) {
    EXPECT_GT(InkNear(run, v, v, 15), 0) << v << SaveScreenForFailure(run);
    EXPECT_EQ(InkNear(unplotted, v, v, 15), 0) << v;
  }
  EXPECT_EQ(run.Shell->Settings.GraphColor, 2);
}

TEST(GraphProgram, EscRightAfterTheCommandCancelsBeforeTheFirstSample) {
  const ProgramRun full = RunProgram("key Enter\nkey Alt+E\ntype Y=X\nkey Enter\nwait 300\n");
  const ProgramRun run = RunProgram("key Enter\nkey Alt+E\ntype Y=X\nkey Enter\nkey Alt+G\nkey Esc\nwait 3000\n");
  const GraphWindowRect w = WindowOf(run);
  // The window is as it was before the command; the colour still advanced.
  int differences = 0;
  for (int y = w.Top; y <= w.Bottom; ++y) {
    for (int x = w.Left; x <= w.Right; ++x) differences += run.Pixel(x, y) != full.Pixel(x, y);
  }
  EXPECT_EQ(differences, 0) << SaveScreenForFailure(run);
  EXPECT_EQ(run.Shell->Settings.GraphColor, 2);
}

TEST(GraphProgram, PolarEquationAsksForTheAnglesAndFlashesOncePerDegree) {
  const ProgramRun run =
      RunProgram("key Enter\nkey Alt+E\ntype R=5\nkey Enter\nkey Alt+G\nkey Enter\nkey Enter\nwait 6000\n");
  EXPECT_DOUBLE_EQ(run.Shell->Settings.Axis.EndAngle, 6.28);
  EXPECT_GE(run.Headless->VirtualTimeMs(), 3610u);
  const ProgramRun unplotted = RunProgram("key Enter\nkey Alt+E\ntype R=5\nkey Enter\nwait 300\n");
  // The circle of radius 5 at 45 degrees: x = y = 3.54, away from axes and dots.
  EXPECT_GT(InkNear(run, 3.5355, 3.5355, 15), 0) << SaveScreenForFailure(run);
  EXPECT_EQ(InkNear(unplotted, 3.5355, 3.5355, 15), 0) << SaveScreenForFailure(unplotted);
}

TEST(GraphProgram, TwoColourScreenPlotsInColourOneAndKeepsIt) {
  const ProgramRun run = RunProgram("key Enter\nkey Alt+E\ntype Y=X\nkey Enter\nkey Alt+G\nwait 3000\n", {"CGA"});
  const ProgramRun unplotted = RunProgram("key Enter\nkey Alt+E\ntype Y=X\nkey Enter\nwait 300\n", {"CGA"});
  for (double v : {-9.5, 3.5}) {
    EXPECT_GT(InkNear(run, v, v, 1), InkNear(unplotted, v, v, 1)) << v << SaveScreenForFailure(run);
  }
  EXPECT_EQ(run.Shell->Settings.GraphColor, 1);
}

// The pull-down that an item with the code opens, anywhere in the tree.
const Menu* PullDownOf(const MenuItem* first, int code) {
  for (const MenuItem* i = first; i != nullptr; i = i->Next) {
    if (i->SubMenu == nullptr) continue;
    if (i->Code == code) return i->SubMenu;
    if (const Menu* found = PullDownOf(i->SubMenu->First, code)) return found;
  }
  return nullptr;
}

// Misc., Axis Color: moved two items up and left with Esc, the list remembers
// LightMagenta; a plot sets every list back to the colour in force, so the
// list opens again on White, exactly as if it had never been moved.
TEST(GraphProgram, AfterAPlotTheColourListsOpenOnTheColoursInForce) {
  const std::string moveAxisList = "key M\nkey A\nkey Up\nkey Up\nkey Esc\nkey Esc\nkey Esc\n";
  const std::string plot = "key Alt+E\ntype Y=X\nkey Enter\nkey Alt+G\nidle\n";
  const std::string openAxisList = "key M\nkey A\nidle\n";
  const ProgramRun moved = RunProgram("key Enter\n" + moveAxisList + plot + openAxisList);
  const ProgramRun untouched = RunProgram("key Enter\n" + plot + openAxisList);
  const ProgramRun unplotted = RunProgram("key Enter\n" + moveAxisList + openAxisList);
  ASSERT_EQ(moved.ScriptError, "");
  const auto lastCode = [](const ProgramRun& run, int opener) -> int {
    return PullDownOf(run.Shell->Bar->Root, opener)->LastCode;
  };
  EXPECT_EQ(lastCode(unplotted, 38), AxisColourBase + 13) << "the list remembers its move";
  EXPECT_EQ(lastCode(moved, 38), AxisColourBase + 15);
  int differences = 0;
  for (int y = 0; y < moved.Height(); ++y) {
    for (int x = 0; x < moved.Width(); ++x) differences += moved.Pixel(x, y) != untouched.Pixel(x, y);
  }
  EXPECT_EQ(differences, 0) << SaveScreenForFailure(moved);
  const ProgramSettings& s = moved.Shell->Settings;
  const MenuPalette& p = moved.Shell->Bar->MenuColors;
  struct Case {
    int Opener, LastCode;
  };
  const Case cases[] = {{37, GraphColourBase + s.GraphColor},
                        {46, BackgroundColourBase + s.BackgroundColor},
                        {41, MenuBackgroundColourBase + p.MenuBackground},
                        {42, MenuTextColourBase + p.MenuText},
                        {43, MenuHighlightColourBase + p.MenuHighlight},
                        {44, MenuHighlight2ColourBase + p.MenuHighlight2},
                        {39, StatusTextColourBase + p.StatusText},
                        {40, StatusBackgroundColourBase + p.StatusBackground}};
  for (const Case& c : cases) EXPECT_EQ(lastCode(moved, c.Opener), c.LastCode) << c.Opener;
}

// Y Axis Intervals 0.1 in VGA: a 430-row window, where the ticks of 9, 7, 5
// and -3 fall on exact half rows. The walk adds 0.1 again and again, and the
// sums (8.999999999999984 after 90 steps) round them one row down.
TEST(GraphProgram, TicksFollowTheWalkThatAddsTheIntervalAgainAndAgain) {
  const ProgramRun run = RunProgram("key Enter\ntype aya\nkey Esc\ntype 0.1\nkey Enter\nkey Esc\nkey Esc\nkey Esc\nidle\n");
  ASSERT_EQ(run.ScriptError, "");
  ASSERT_EQ(run.Shell->Settings.Axis.YIntervals, 0.1);
  const GraphWindowRect w = WindowOf(run);
  ASSERT_EQ(w.Bottom - w.Top, 430);
  const int axis = w.Left + (w.Right - w.Left + 1) / 2;  // Round(W / 2)
  ASSERT_EQ(run.Pixel(axis, w.Top + 100), 15) << "the Y axis";
  const auto tick = [&](int row) { return run.Pixel(axis - 2, w.Top + row) == 15 && run.Pixel(axis + 2, w.Top + row) == 15; };
  for (int row : {22, 65, 108, 280}) {
    EXPECT_TRUE(tick(row)) << row << SaveScreenForFailure(run);
    EXPECT_FALSE(tick(row - 1)) << row - 1;
  }
}

}  // namespace

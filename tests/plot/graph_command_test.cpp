/*
 * Runs GraphCommand on a simulated VGA shell and judges it by blocks of pixels from the status
 * band and the graph window. Expected texts are never spelled out as pixels: a second ShellScreen,
 * set up the same way, draws them, and the two bands are compared. Callbacks attached to scripted
 * keys take snapshots while the command is still waiting or plotting, since the band is cleared
 * again by the time it returns. The colour stored in the settings shows whether a call counted as
 * a plot or as a refusal.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/graph_command.h"
#include "app/layout.h"
#include "app/menu_tree.h"
#include "app/number_entry.h"
#include "app/settings.h"
#include "app/startup.h"
#include "plot/plot.h"
#include "support/plot_screen.h"
#include "ui/status.h"

namespace {

using plottest::KeyAt;
using plottest::PlotScreen;

// The shell's screen: VGA in the standing large style, the real menu tree,
// default settings, the graph window of the layout.
class ShellScreen : public PlotScreen {
 public:
  ShellScreen() {
    // The order matters: the text style needs graphics running, and the menu tree takes the
    // palette that SetPaletteDefaults has just filled.
    int16_t driver = VGA;
    StartGraphics(driver);
    SetTextStyleFor(VGA, HorizDir, TextKind::Large);
    SetPaletteDefaults(Settings.Palette, Settings.AxisColor, Settings.BackgroundColor, false);
    bar_ = BuildMenuTree(tree_, Settings.Palette, VGA);
  }

  // Tests change this after construction, when palette and menus are already built from the
  // defaults, so such changes reach only what GraphCommand reads later.
  ProgramSettings Settings;
  MenuBar& Bar() { return *bar_; }

  // The status band: the last rows of the screen.
  std::vector<int> StatusBand() const {
    std::vector<int> pixels;
    // Covers TextHeight + 2 rows, for example 10 rows for a text height of 8.
    for (int y = GetMaxY() - TextHeight(" ") - 1; y <= GetMaxY(); ++y) {
      for (int x = 0; x <= GetMaxX(); ++x) pixels.push_back(ScreenPixel(x, y));
    }
    return pixels;
  }
  std::vector<int> GraphWindow() const {
    std::vector<int> pixels;
    for (int y = GraphTop(); y <= GraphBottom(); ++y) {
      for (int x = GraphLeft(); x <= GetMaxX(); ++x) pixels.push_back(ScreenPixel(x, y));
    }
    return pixels;
  }

 private:
  MenuTree tree_;
  MenuBar* bar_ = nullptr;
};

// The status band as ShowStatus draws this text on a fresh screen.
std::vector<int> StatusShowing(std::string_view text) {
  ShellScreen reference;
  ShowStatus(reference.Bar(), text, true);
  return reference.StatusBand();
}

TEST(GraphCommand, RefusesWithAMessageAndLeavesWindowAndColourAlone) {
  struct Case {
    const char* Name;
    std::string Equation;
    uint8_t Is3D;
    double SampleInterval;
    std::string Message;
  };
  // The last case relies on the default X range of -10 to 10: an interval of 0.01 would need 2000
  // steps along one grid line.
  const Case cases[] = {
      {"no equation", "", 0, 0.5, "~YOU NEED TO ENTER AN EQUATION FIRST~@!!!@  @Press Any Key@..."},
      {"surface in 2-D", "Z=X*Y", 0, 0.5, "You ~MUST~ be in @3D@ mode to graph this equation~!!!  Press Any Key..."},
      {"zero sample interval", "Z=X*Y", 1, 0, "~Sample Interval~ Too Small@!!!@  @Press Any Key@..."},
      {"more samples than a grid line holds", "Z=X*Y", 1, 0.01, "~Sample Interval~ Too Small@!!!@  @Press Any Key@..."},
  };
  for (const Case& c : cases) {
    ShellScreen s;
    s.Settings.Equation = c.Equation;
    s.Settings.Axis.Is3D = c.Is3D;
    s.Settings.Axis.SampleInterval = c.SampleInterval;
    std::vector<int> shown;
    // The snapshot is taken as Enter arrives, while the message still stands. If the command never
    // waited for a key, shown would stay empty and the check below would fail.
    s.Script({KeyAt(0, 13, [&] { shown = s.StatusBand(); })});
    const std::vector<int> before = s.GraphWindow();
    GraphCommand(s.Settings, s.Bar());
    EXPECT_FALSE(shown.empty()) << c.Name;
    EXPECT_EQ(shown, StatusShowing(c.Message)) << c.Name;
    EXPECT_EQ(s.StatusBand(), StatusShowing("")) << c.Name;
    EXPECT_EQ(s.GraphWindow(), before) << c.Name;
    // 15 is the starting colour; a refusal must not use up a colour, whereas a plot moves it on to
    // 2.
    EXPECT_EQ(s.Settings.GraphColor, 15) << c.Name;
    EXPECT_TRUE(s.Io().Events.empty()) << c.Name;
  }
}

TEST(GraphCommand, PlotsUnderTheGraphingMessageThenAdvancesTheColour) {
  ShellScreen s;
  s.Settings.Equation = "Y=X";
  std::vector<int> during;
  // Any key but Esc will do here: it serves only to take a snapshot in the middle of the plot,
  // which must then run on to its end.
  s.Script({KeyAt(5, 'a', [&] { during = s.StatusBand(); })});
  GraphCommand(s.Settings, s.Bar());
  EXPECT_FALSE(during.empty());
  EXPECT_EQ(during, StatusShowing("@GRAPHING@, ~Please Wait~.  Press ~ESC~ to Cancel..."));
  EXPECT_EQ(s.StatusBand(), StatusShowing(""));
  // The diagonal of the window in colour 15, the next colour 2 (1 is the background).
  EXPECT_EQ(GetPixel(GraphLeft(), GraphBottom()), 15);
  EXPECT_EQ(GetPixel(GetMaxX(), GraphTop()), 15);
  EXPECT_EQ(s.Settings.GraphColor, 2);
}

// Unlike the refusals above, an equation in an unknown variable counts as a plot, so the colour
// moves from 15 to 2 although no pixel changes.
TEST(GraphCommand, UnknownVariableDrawsNothingButStillAdvancesTheColour) {
  ShellScreen s;
  s.Settings.Equation = "Q=5";
  const std::vector<int> before = s.GraphWindow();
  GraphCommand(s.Settings, s.Bar());
  EXPECT_EQ(s.GraphWindow(), before);
  EXPECT_EQ(s.Settings.GraphColor, 2);
}

TEST(GraphCommand, PolarEquationAsksForBothAnglesInTheUnitOfTheSetting) {
  struct Case {
    uint8_t Radians;
    const char* Unit;
    double OfferedEnd;
    double StoredEnd;
    int Degrees;
  };
  // Enter accepts the offered number as the entry line holds it, so 6.283185307 is stored as 6.28.
  // That is 359.8 degrees, rounded to 360, and degrees 0 to 360 make 361 samples with one pause
  // each; 0 to 90 makes 91.
  const Case cases[] = {{1, "Radians", 6.283185307, 6.28, 361}, {0, "Degrees", 90, 90, 91}};
  for (const Case& c : cases) {
    ShellScreen s;
    s.Settings.Equation = "R=5";
    s.Settings.Axis.Radians = c.Radians;
    s.Settings.Axis.EndAngle = c.OfferedEnd;
    std::vector<int> startPrompt, endPrompt;
    s.Script({KeyAt(0, 13, [&] { startPrompt = s.StatusBand(); }), KeyAt(0, 13, [&] { endPrompt = s.StatusBand(); })});
    GraphCommand(s.Settings, s.Bar());
    EXPECT_EQ(s.Settings.Axis.StartAngle, 0) << c.Unit;
    EXPECT_DOUBLE_EQ(s.Settings.Axis.EndAngle, c.StoredEnd) << c.Unit;
    EXPECT_EQ(s.Io().Pauses, c.Degrees) << c.Unit;
    // The prompts as the number entry shows them with these texts.
    ShellScreen reference;
    std::vector<int> refStart, refEnd;
    reference.Script({KeyAt(0, 13, [&] { refStart = reference.StatusBand(); }),
                      KeyAt(0, 13, [&] { refEnd = reference.StatusBand(); })});
    bool changed = false;
    const std::string unit = c.Unit;
    // Both prompts run on one screen in the command's order, so the second is drawn over the same
    // band contents as in the real run.
    EnterNumber(reference.Bar(), "~Enter Starting Angle (" + unit + ") : ~", 0, changed, true);
    EnterNumber(reference.Bar(), "~Enter Ending Angle (" + unit + ") : ~", c.OfferedEnd, changed, false);
    EXPECT_FALSE(startPrompt.empty()) << c.Unit;
    EXPECT_FALSE(endPrompt.empty()) << c.Unit;
    // Guards against both snapshots having caught the same prompt.
    EXPECT_NE(startPrompt, endPrompt) << c.Unit;
    EXPECT_EQ(startPrompt, refStart) << c.Unit;
    EXPECT_EQ(endPrompt, refEnd) << c.Unit;
  }
}

TEST(GraphCommand, SurfaceInObliqueModeEndsWithDashedAxes) {
  ShellScreen s;
  s.Settings.Equation = "Z=0";
  s.Settings.Axis.Is3D = true;
  s.Settings.GraphColor = 4;
  GraphCommand(s.Settings, s.Bar());
  // The horizontal axis through the middle of the window, drawn dashed in the
  // axis colour over the red surface.
  const int h = GraphBottom() - GraphTop();
  // Rounds the half height first and then subtracts it from the bottom, which settles odd heights:
  // h = 431 gives 431 - 216 = 215.
  const int row = GraphTop() + h - static_cast<int>(std::lround(h / 2.0));
  int axis = 0;
  const int width = GetMaxX() - GraphLeft() + 1;
  for (int x = GraphLeft(); x <= GetMaxX(); ++x) axis += GetPixel(x, row) == 15;
  // A solid axis would light nearly the whole row and one hidden by the surface almost none of it,
  // so a share between 30 and 90 percent means dashes.
  EXPECT_GT(axis, width * 3 / 10);
  EXPECT_LT(axis, width * 9 / 10);
  EXPECT_EQ(s.Settings.GraphColor, 5);
  EXPECT_EQ(s.Plat().Graphics.LineStyle, SolidLn);
}

TEST(GraphCommand, ColourAdvanceSkipsZeroAndTheBackground) {
  struct Case {
    int Colour, Background, MaxColor, Next;
  };
  // From 15 on background 1 the step wraps past 0 and skips 1, giving 2. From 13 on background 14
  // the result is 1, not 15. With a highest colour of 1 the answer stays 1 even when that is the
  // background, as no other nonzero colour exists.
  const Case cases[] = {
      {15, 0, 15, 1}, {15, 1, 15, 2}, {13, 14, 15, 1}, {7, 0, 15, 8},
      {14, 15, 15, 1}, {1, 0, 1, 1},  {1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AdvanceGraphColor(static_cast<uint8_t>(c.Colour), static_cast<uint8_t>(c.Background), c.MaxColor),
              c.Next)
        << c.Colour << " on " << c.Background;
  }
}

}  // namespace

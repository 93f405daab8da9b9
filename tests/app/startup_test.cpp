// Start-up in the three modes, the driver choice, the text styles, and the exit question.
#include <string>
#include <vector>

#include "app/dispatch.h"
#include "app/kurvex.h"
#include "app/layout.h"
#include "app/startup.h"
#include "support/app_test_support.h"
#include "support/program_harness.h"
#include "ui/marked_text.h"
#include "ui/status.h"

namespace {

struct Bands {
  int H, S, V;  // large, small and small vertical text heights
};

// The heights come from the fonts because the layout is computed from them. Measuring changes the
// text style, and the order here leaves the large horizontal one in force.
Bands MeasureBands(int16_t driver) {
  Bands b{};
  SetTextStyleFor(driver, HorizDir, TextKind::Small);
  b.S = TextHeight(" ");
  SetTextStyleFor(driver, VertDir, TextKind::Small);
  b.V = TextHeight(" ");
  SetTextStyleFor(driver, HorizDir, TextKind::Large);
  b.H = TextHeight(" ");
  return b;
}

// Everything start-up draws, drawn once more.
void RedrawFurniture(ProgramSettings& s, MenuBar& bar) {
  DrawMenuBar(bar);
  ShowStatus(bar, "", true);
  ShowInfoPanels(bar, s.Axis, s.Equation);
  // The window is cleared before the axes are drawn; the other way round the axes would be wiped
  // out.
  ClearGraphWindow(s);
  RedrawAxes(s);
}

// Only the last argument counts: {"CGA", "x"} ends in an unknown name and so falls back to
// detection, which gives VGA here. Case is ignored, but a blank or an extra character spoils the
// match.
TEST(ChooseDriver, TheLastArgumentNamesTheAdapterElseItIsDetected) {
  struct Case {
    std::vector<std::string> Args;
    int16_t Driver;
  };
  const Case cases[] = {
      {{}, VGA},           {{"ega"}, EGA},      {{"x", "CGA"}, CGA}, {{"CGA", "x"}, VGA},
      {{"vGa"}, VGA},      {{"Cga"}, CGA},      {{" CGA"}, VGA},     {{"CGA "}, VGA},
      {{"EGA2"}, VGA},     {{""}, VGA},
  };
  ScriptedShell shell("");
  for (const Case& c : cases) {
    std::string args;
    for (const std::string& a : c.Args) args += "\"" + a + "\" ";
    EXPECT_EQ(ChooseDriver(c.Args), c.Driver) << args;
  }
}

// Up to 2 becomes CGA, 3 to 8 becomes EGA, and 9 or more becomes VGA, so even a negative result
// from detection leads to a driver that can be started.
TEST(DetectDriver, ClampsWhatTheHardwareReports) {
  struct Case {
    int Detected;
    int16_t Driver;
  };
  const Case cases[] = {{-2, CGA}, {0, CGA}, {1, CGA}, {2, CGA} /* MCGA */, {3, EGA}, {4, EGA} /* EGA 64K */,
                        {5, EGA},  {6, EGA}, {7, EGA}, {8, EGA},          {9, VGA}, {10, VGA}};
  for (const Case& c : cases) EXPECT_EQ(DriverFromDetected(c.Detected), c.Driver) << c.Detected;
  ScriptedShell shell("");
  EXPECT_EQ(DetectDriver(), VGA) << "the machine of today";
}

TEST(UpperCase, ChangesOnlyLettersAndKeepsAtMost255Characters) {
  EXPECT_EQ(UpperCase("vga 1,z\x82"), "VGA 1,Z\x82");
  // Of 300 letters, 255 come back: longer input is cut without an error.
  EXPECT_EQ(UpperCase(std::string(300, 'a')), std::string(255, 'A'));
}

TEST(TextStyles, EachDriverHasItsOffsetAndBothStylesComeBack) {
  struct Case {
    int16_t Driver;
    int Offset;
  };
  for (const Case c : {Case{VGA, -3}, Case{EGA, -2}, Case{CGA, 1}}) {
    ScriptedShell shell("");
    int16_t d = c.Driver;
    ASSERT_TRUE(StartGraphics(d));
    EXPECT_EQ(MenuTextOffset(d), c.Offset);
    SetTextStyleFor(d, HorizDir, TextKind::Large);
    const int large = TextHeight(" ");
    SetTextStyleFor(d, HorizDir, TextKind::Small);
    const int small = TextHeight(" ");
    SetTextStyleFor(d, HorizDir, static_cast<TextKind>(2));  // not a kind: nothing changes
    EXPECT_EQ(TextHeight(" "), small);
    // Going back to the large style must give the first height again, so switching between the two
    // has no lasting effect.
    SetTextStyleFor(d, HorizDir, TextKind::Large);
    EXPECT_EQ(TextHeight(" "), large);
    EXPECT_GT(large, 0);
    EXPECT_GT(small, 0);
  }
}

TEST(StartUp, BuildsTheScreenAndShowsTheTitlePageInEveryMode) {
  struct Case {
    std::vector<std::string> Args;
    int MaxY;
    int MenuBackground, MenuText, PanelBackground, PanelText;
  };
  const Case cases[] = {
      {{}, 479, 7, 8, 4, 11},
      {{"ega"}, 349, 7, 8, 4, 11},
      {{"x", "CGA"}, 199, 15, 0, 15, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("screen of " + std::to_string(c.MaxY + 1) + " rows");
    ScratchDirectory dir;
    ScriptedShell shell("shot title.png\nkey Enter");
    ASSERT_TRUE(shell.Start(c.Args));
    ASSERT_EQ(GetMaxY(), c.MaxY);
    ASSERT_EQ(GetMaxX(), 639);
    MenuBar& bar = shell.Bar();
    ProgramSettings& s = shell.Settings();
    EXPECT_TRUE(shell.Io->KeyBuffer().empty()) << "the title page took its key";
    const Bands b = MeasureBands(s.GraphDriver);
    // The bands are stacked from the bottom. With H = 10 and S = 8 on 480 rows, the status band
    // covers rows 468 to 479 and the equation panel rows 459 to 467.
    const int statusTop = GetMaxY() - b.H - 1;
    const int equationTop = GetMaxY() - b.H - b.S - 2;

    // The menu bar in the menu colours, with text at each of its eight labels.
    const int barArea = 640 * (b.H + 3);
    EXPECT_GT(CountColour(0, 0, GetMaxX(), b.H + 2, c.MenuBackground), barArea / 2);
    int labels = 0;
    for (const MenuItem* item = bar.Root; item != nullptr; item = item->Next, ++labels) {
      const int x = BarItemX(bar.Root, item->Code);
      // A label can hold ordinary and highlighted letters, so either colour counts as ink; where
      // both are the same, as on CGA, it is counted once.
      const int ink = CountColour(x, 0, x + MarkedWidth(item->Text), b.H + 2, c.MenuText) +
                      (c.MenuText == bar.MenuColors.MenuHighlight
                           ? 0
                           : CountColour(x, 0, x + MarkedWidth(item->Text), b.H + 2,
                                         bar.MenuColors.MenuHighlight));
      EXPECT_GT(ink, 0) << "label " << item->Text;
    }
    EXPECT_EQ(labels, 8);

    // The idle status text, and both panels with their texts.
    const auto status = RegionPixels(0, statusTop, GetMaxX(), GetMaxY());
    // The pixels from start-up are kept before anything is redrawn. Drawing a known text and
    // getting the same pixels proves that start-up had shown that text.
    const auto intervals = RegionPixels(0, b.H + 3, b.V, equationTop - 1);
    const auto equation = RegionPixels(0, equationTop, GetMaxX(), statusTop - 1);
    // The two counts must add up to the whole region, so a single pixel of a third colour fails
    // the check.
    EXPECT_EQ(CountColour(0, b.H + 3, b.V, equationTop - 1, c.PanelBackground) +
                  (c.PanelText == c.PanelBackground
                       ? 0
                       : CountColour(0, b.H + 3, b.V, equationTop - 1, c.PanelText)),
              static_cast<int>(intervals.size()))
        << "the intervals panel holds only its two colours";
    EXPECT_GT(CountColour(0, b.H + 3, b.V, equationTop - 1, c.PanelText), 0);
    ShowStatus(bar, "", true);
    EXPECT_EQ(RegionPixels(0, statusTop, GetMaxX(), GetMaxY()), status);
    DrawIntervalsPanel(bar, "X Intervals: 1.00; Y Intervals: 1.00");
    EXPECT_EQ(RegionPixels(0, b.H + 3, b.V, equationTop - 1), intervals);
    DrawEquationPanel(bar, "Equation: None.");
    EXPECT_EQ(RegionPixels(0, equationTop, GetMaxX(), statusTop - 1), equation);
    // Guards the comparison itself: if a different text gave the same pixels, the matches above
    // would prove nothing.
    DrawIntervalsPanel(bar, "X Intervals: 2.00; Y Intervals: 1.00");
    EXPECT_NE(RegionPixels(0, b.H + 3, b.V, equationTop - 1), intervals) << "another text looks otherwise";
    // Puts the original text back, because the whole page is compared with a fresh redraw at the
    // end.
    DrawIntervalsPanel(bar, "X Intervals: 1.00; Y Intervals: 1.00");

    // The graph window holds only the background and the axes.
    const int left = GraphLeft(), top = GraphTop(), bottom = GraphBottom();
    const int window = (GetMaxX() - left + 1) * (bottom - top + 1);
    const int background = CountColour(left, top, GetMaxX(), bottom, 0);
    EXPECT_EQ(background + CountColour(left, top, GetMaxX(), bottom, s.AxisColor), window);
    EXPECT_GT(background, window / 2);
    EXPECT_EQ(GetBkColor(), 1);

    // The title page stood centred over the screen and left every pixel as it was.
    const std::vector<uint32_t> title = ReadShot("title.png");
    // The status band is left out, as its text differs between the title page and the menu; what
    // remains is the area the page covered.
    const Box page = Differences(title, VisibleRGB(), 640, 0, statusTop - 1);
    ASSERT_FALSE(page.Empty()) << "the title page was shown";
    // GetMaxX() / 2 is an integer division, 319 for 639, while the true middle is 319.5, hence the
    // tolerance of one pixel.
    EXPECT_NEAR((page.Left + page.Right) / 2.0, GetMaxX() / 2, 1.0);
    EXPECT_NEAR((page.Top + page.Bottom) / 2.0, GetMaxY() / 2, 1.0);
    EXPECT_GT(page.Top, b.H + 2);
    EXPECT_LT(page.Bottom, equationTop);
    // Taken before the redraw: a leftover pixel of the title page would be painted over by the
    // redraw and so make the two pages differ.
    const std::vector<uint8_t> after = VisiblePage();
    RedrawFurniture(s, bar);
    EXPECT_EQ(VisiblePage(), after) << "nothing of the page is left on the screen";
  }
}

// The exit question, answered from the keyboard and with the mouse. After a No
// the menu takes "o" then "p" (Graph Options, Plot Points); after a Yes they stay unread.
TEST(ConfirmExit, YesEndsTheProgramAndEverythingElseReturnsToTheMenu) {
  int yesX = 0, noX = 0, statusY = 0, aboveY = 0;
  {
    // A separate shell measures the text, and its block ends before the shells of the cases are
    // made.
    ScriptedShell measure("");
    int16_t d = VGA;
    ASSERT_TRUE(StartGraphics(d));
    SetTextStyleFor(d, HorizDir, TextKind::Large);
    const int c = GetMaxX() / 2;
    // Half the width of the question, which is centred on c, so c + w is its right edge.
    const int w = TextWidth("Are You Sure? (Y/N)") >> 1;
    // Midway between the start of " (Y/N)" and the start of "/N)". With letters 8 pixels wide, c =
    // 319 and w = 76, these are 347 and 371, so the click lands at 359.
    yesX = (c + w - TextWidth(" (Y/N)") + c + w - TextWidth("/N)")) / 2;
    noX = c + w - TextWidth("N)") / 2;
    statusY = GetMaxY() - 2;
    aboveY = GetMaxY() / 2;
  }
  const auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
  struct Case {
    const char* What;
    std::string Answer;
    bool Exits;
  };
  // The last case shows that a click above the status bar is no answer: the question keeps waiting
  // and takes the "y" that follows.
  const Case cases[] = {
      {"y", "type y", true},
      {"Y", "type Y", true},
      {"a click on (Y", "click left " + at(yesX, statusY), true},
      {"n", "type n", false},
      {"Esc", "key Esc", false},
      {"Enter", "key Enter", false},
      {"another key", "type q", false},
      {"an extended key", "key F11", false},
      {"a right click", "click right " + at(yesX, statusY), false},
      {"a click on /N)", "click left " + at(noX, statusY), false},
      {"a click elsewhere on the status line", "click left " + at(20, statusY), false},
      {"a click above the status bar, then y", "click left " + at(yesX, aboveY) + "\ntype y", true},
  };
  for (const Case& c : cases) {
    ScriptedShell shell("key Enter\ntype x\nwait 200\n" + c.Answer + "\nwait 200\ntype o\ntype p\n");
    shell.Run();
    // SmartConnect is the style at start, so it remains only if "o" and "p" never reached the
    // menu.
    EXPECT_EQ(shell.Settings().GraphStyle, c.Exits ? SmartConnect : PlotPoints) << c.What;
    // "type o" and "type p" are the last two lines, so at least two left means that neither was
    // read.
    EXPECT_EQ(shell.LinesLeft() >= 2, c.Exits) << c.What << ": the keys after the answer stay unread";
  }
}

TEST(RunKurvex, EndsWithExitCodeZeroAfterAConfirmedExit) {
  const ProgramRun run = RunProgram("key Enter\nwait 100\ntype x\ntype y\n", {"ega"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Shell->Settings.GraphDriver, EGA);
  EXPECT_FALSE(run.Machine->Graphics.Started) << "the screen was closed";
  EXPECT_FALSE(HasPlatform()) << "the platform is bound only while the program runs";
}

TEST(RunKurvex, AClosedWindowEndsTheProgramWithExitCodeZero) {
  // The script runs out while the menu waits: the program ends by itself.
  const ProgramRun run = RunProgram("key Enter\nwait 100\ntype a\n", {"cga"});
  EXPECT_EQ(run.ExitCode, 0);
  // The screen's size can still be read from the run after the program has ended.
  EXPECT_EQ(run.Height(), 200) << "the screen it showed when the window went";
}

TEST(StartGraphics, ReportsADriverThatCannotStart) {
  ScriptedShell shell("");
  int16_t driver = 2;  // MCGA: no driver of ours
  EXPECT_FALSE(StartGraphics(driver));
  // On failure the driver argument itself is overwritten with a negative code, so callers that
  // need the value afterwards must keep a copy.
  EXPECT_LT(driver, 0);
}

}  // namespace

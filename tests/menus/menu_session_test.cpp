// Whole-program menu sessions: the real tree, driven by keys and the mouse on
// the headless screen, judged by the settings and the screen the run left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/layout.h"
#include "core/graph.h"
#include "support/program_harness.h"
#include "ui/marked_text.h"
#include "ui/menu.h"

namespace {

// The first key leaves the title page.
ProgramRun RunMenus(const std::string& script, const std::string& adapter = "VGA") {
  // Every script must end its last line with a newline or be empty; an empty one still sends the
  // Enter and leaves the program on the menu bar.
  return RunProgram("key Enter\n" + script, {adapter});
}

// Screen positions in the program's standing text style, measured on a run of
// its own (the layout depends only on the mode).
struct BarSpots {
  // Codes, BandX and LabelCentre run in parallel: one index means the same bar item in all three,
  // in the order of the Next chain.
  std::vector<int> Codes;
  // A column of each label's band that no neighbouring band reaches: the
  // blank after the label (bands overlap by a blank at their ends).
  std::vector<int> BandX;
  std::vector<int> LabelCentre;
  // Rows 1 to BandRows are the ones tested for the band; row 0 is not looked at.
  int BandRows = 0;
  int LabelY = 0;
  int GraphX = 0, GraphY = 0;  // inside the graph window

  int Index(int code) const {
    for (size_t i = 0; i < Codes.size(); ++i) {
      if (Codes[i] == code) return static_cast<int>(i);
    }
    return -1;
  }
  // Gives "x y" as the script's move command takes it. The code must be one on the bar, because
  // the -1 that Index returns for others is no subscript.
  std::string Label(int code) const {
    return std::to_string(LabelCentre[static_cast<size_t>(Index(code))]) + " " + std::to_string(LabelY);
  }
};

BarSpots MeasureBar(const std::string& adapter = "VGA") {
  ProgramRun probe = RunMenus("", adapter);
  // The measuring calls below take no platform, so the finished run's machine is bound to make
  // them answer for its mode and text style.
  ScopedPlatform bound(*probe.Machine);
  const MenuItem* root = probe.Shell->Bar->Root;
  BarSpots s;
  for (const MenuItem* p = root; p != nullptr; p = p->Next) {
    s.Codes.push_back(p->Code);
    const int x = BarItemX(root, p->Code);
    // Marks are stripped first because they take no room on the screen; the + 1 steps into the
    // blank that follows the label.
    s.BandX.push_back(x + TextWidth(StripMarks(p->Text)) + 1);
    s.LabelCentre.push_back(x + TextWidth(StripMarks(p->Text)) / 2);
  }
  s.BandRows = LineHeight(root) + 1;

  s.LabelY = TextHeight(" ") / 2;
  s.GraphX = GraphLeft() + 40;
  s.GraphY = (GraphTop() + GraphBottom()) / 2;
  return s;
}

// The bar item whose band is fully drawn, or 0 when none or several are.
int BandedBarItem(const ProgramRun& run, const BarSpots& spots) {
  int found = 0;
  for (size_t i = 0; i < spots.Codes.size(); ++i) {
    // The band is black, so an item counts only when its column has colour 0 in every row. A
    // half-drawn band gives fewer rows, and a second full band makes the result 0, which matches
    // no expected code.
    int rows = 0;
    for (int y = 1; y <= spots.BandRows; ++y) rows += run.Pixel(spots.BandX[i], y) == 0 ? 1 : 0;
    if (rows == spots.BandRows) {
      if (found != 0) return 0;
      found = spots.Codes[i];
    }
  }
  return found;
}

// The waits keep press and release apart as separate moments, and the closing newline lets more
// script lines be appended.
std::string ClickAt(const std::string& spot) {
  return "wait 200\nmove " + spot + "\npress left\nwait 100\nrelease left\nwait 200\n";
}

}  // namespace

class MenuSessionInEveryMode : public ::testing::TestWithParam<const char*> {};

TEST_P(MenuSessionInEveryMode, LeftAndRightWrapOnTheBar) {
  // The spots are measured with the same adapter as the runs, since positions from another mode
  // would miss the bands.
  const BarSpots spots = MeasureBar(GetParam());
  // Item 17 is the fourth of eight. Four Rights reach Exit (55) and the fifth wraps to 1; three
  // Lefts reach 1 and the fourth wraps to 55.
  struct Case {
    const char* name;
    std::string keys;
    int current;
  } cases[] = {
      {"the band starts on Enter Equation", "", 17},
      {"Right five times passes Exit and wraps to the first item",
       "key Right\nkey Right\nkey Right\nkey Right\nkey Right\n", 1},
      {"Left four times passes the first item and wraps to Exit", "key Left\nkey Left\nkey Left\nkey Left\n", 55},
      {"Right then Left comes back", "key Right\nkey Left\n", 17},
  };
  for (const Case& c : cases) {
    ProgramRun run = RunMenus(c.keys, GetParam());
    EXPECT_EQ(run.ExitCode, 0) << c.name;
    // The stored code and the band on the screen are checked apart, so neither can move without
    // the other.
    EXPECT_EQ(run.Shell->Bar->CurrentCode, c.current) << c.name;
    EXPECT_EQ(BandedBarItem(run, spots), c.current) << c.name << "\n" << SaveScreenForFailure(run);
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, MenuSessionInEveryMode, ::testing::Values("VGA", "EGA", "CGA"));

TEST(MenuSession, HotLettersChooseFromTheBarAndThePullDowns) {
  // Letters work in either case. The third script chooses P before S, so its final 0 must come
  // from the second choice. The last one reaches with Down and Enter the entry that l picks
  // directly.
  struct Case {
    const char* keys;
    int style;
  } cases[] = {
      {"key o\nkey l\n", 1},
      {"key O\nkey P\n", 2},
      {"key o\nkey p\nwait 300\nkey o\nkey s\n", 0},
      {"key Space\nkey Esc\nkey o\nkey Down\nkey Enter\n", 1},
  };
  for (const Case& c : cases) {
    ProgramRun run = RunMenus(c.keys);
    EXPECT_EQ(run.ExitCode, 0) << c.keys;
    EXPECT_EQ(run.Shell->Settings.GraphStyle, c.style) << c.keys;
  }
}

TEST(MenuSession, AltEAndAltGWorkFromInsideNestedPullDowns) {
  // Axis Info, then X Axis Data: two pull-downs open each time.
  ProgramRun nested = RunMenus(
      "key a\nkey x\nkey Alt+E\ntype Y=X\nkey Enter\nwait 300\nkey a\nkey x\nkey Alt+G\nwait 2000\n");
  // The same from the bar, with the band left on Axis Info.
  ProgramRun fromBar =
      RunMenus("key Alt+E\ntype Y=X\nkey Enter\nwait 300\nkey a\nkey Esc\nkey Alt+G\nwait 2000\n");
  EXPECT_EQ(nested.ExitCode, 0);
  EXPECT_EQ(nested.Shell->Settings.Equation, "Y=X");
  // Two runs that both ignored Alt+G would still match each other, so the moved colour first
  // proves that a graph was drawn.
  EXPECT_NE(nested.Shell->Settings.GraphColor, 15) << "the graph was drawn and the colour moved on";
  EXPECT_EQ(nested.Shell->Settings.GraphColor, fromBar.Shell->Settings.GraphColor);
  EXPECT_EQ(ScreenDifferences(nested, fromBar), 0) << "no pull-down is left on the graph\n" << SaveScreenForFailure(nested);
}

TEST(MenuSession, AltCClearsTheGraphFromInsideNestedPullDowns) {
  const BarSpots spots = MeasureBar();
  ProgramRun drawn = RunMenus("key Alt+E\ntype Y=X\nkey Enter\nkey Alt+G\nwait 2000\n");
  ProgramRun cleared =
      RunMenus("key Alt+E\ntype Y=X\nkey Enter\nkey Alt+G\nwait 2000\nkey m\nkey g\nkey Alt+C\nwait 300\n");
  // This run enters the equation but draws nothing, so it is the empty graph window the other two
  // are compared with.
  ProgramRun plain = RunMenus("key Alt+E\ntype Y=X\nkey Enter\n");
  ScopedPlatform bound(*plain.Machine);
  int drawnDiff = 0;
  int clearedDiff = 0;
  // Only the graph window is compared; the bar is left out, and its band is checked separately at
  // the end.
  for (int y = GraphTop(); y <= GraphBottom(); ++y) {
    for (int x = GraphLeft(); x < plain.Width(); ++x) {
      drawnDiff += drawn.Pixel(x, y) != plain.Pixel(x, y) ? 1 : 0;
      clearedDiff += cleared.Pixel(x, y) != plain.Pixel(x, y) ? 1 : 0;
    }
  }
  // Without a visible curve in the first run, finding no difference after Alt+C would prove
  // nothing.
  EXPECT_GT(drawnDiff, 100) << "the curve is there";
  EXPECT_EQ(clearedDiff, 0) << "Alt+C from the colour list under Misc cleared it\n" << SaveScreenForFailure(cleared);
  EXPECT_EQ(cleared.Shell->Bar->CurrentCode, 35);
  EXPECT_EQ(BandedBarItem(cleared, spots), 35);
}

TEST(MenuSession, AltFShowsTheFunctionListAndClosesThePullDowns) {
  ProgramRun page = RunMenus("key a\nkey x\nkey Alt+F\nwait 300\n");
  ProgramRun after = RunMenus("key a\nkey x\nkey Alt+F\nwait 300\nkey Enter\n");
  // Leaves the band on Axis Info with its pull-down closed, which is the screen expected once the
  // function list is gone.
  ProgramRun axisLeft = RunMenus("key a\nkey Esc\n");
  EXPECT_GT(ScreenDifferences(page, axisLeft), 5000) << "the page covers the screen";
  EXPECT_EQ(ScreenDifferences(after, axisLeft), 0) << "the page put back a screen without pull-downs\n"
                                           << SaveScreenForFailure(after);
}

TEST(MenuSession, AltLStartsTheBrainstormFromInsideNestedPullDowns) {
  ProgramRun storm = RunMenus("key m\nkey g\nkey Alt+L\nwait 500\nkey Esc\n");
  // Opens the same menus and leaves them with Esc, so any sound in the other run comes from Alt+L
  // and not from moving through the menus.
  ProgramRun calm = RunMenus("key m\nkey g\nkey Esc\nkey Esc\n");
  EXPECT_EQ(storm.ExitCode, 0);
  EXPECT_FALSE(storm.Headless->SpeakerLog().empty());
  EXPECT_TRUE(calm.Headless->SpeakerLog().empty());
}

TEST(MenuSession, HelpPageOverTwoPullDownsPutsThemBackWithTheirBands) {
  ProgramRun open = RunMenus("key Space\nkey Enter\n");
  ProgramRun showing = RunMenus("key Space\nkey Enter\nkey Enter\nwait 300\n");
  ProgramRun back = RunMenus("key Space\nkey Enter\nkey Enter\nwait 300\nkey Esc\n");
  // Shows that the help page really covered something; otherwise the comparison after Esc would
  // pass without any restoring.
  EXPECT_GT(ScreenDifferences(showing, open), 1000) << "the help page was up";
  EXPECT_EQ(ScreenDifferences(back, open), 0) << SaveScreenForFailure(back);
  int openMenus = 0;
  // A menu holds a saved image while it is open, so counting the non-null ones counts the menus
  // still open.
  for (const Menu& m : open.Shell->Tree.Menus) openMenus += m.SavedImage != nullptr ? 1 : 0;
  EXPECT_EQ(openMenus, 0) << "closed at the end of the run";
}

TEST(MenuSession, ClickOnTheGraphAreaClosesEveryPullDown) {
  const BarSpots spots = MeasureBar();
  const std::string graphArea = std::to_string(spots.GraphX) + " " + std::to_string(spots.GraphY);
  ProgramRun clicked = RunMenus("key Space\nkey Enter\n" + ClickAt(graphArea));
  // One Esc for each of the two pull-downs gives the screen that a single click must produce.
  ProgramRun escaped = RunMenus("key Space\nkey Esc\nkey Esc\n");
  EXPECT_EQ(ScreenDifferences(clicked, escaped), 0) << SaveScreenForFailure(clicked);
  EXPECT_EQ(clicked.Shell->Bar->CurrentCode, 1);
  EXPECT_EQ(BandedBarItem(clicked, spots), 1);
}

TEST(MenuSession, ClickOnAnotherLabelOpensItsPullDown) {
  const BarSpots spots = MeasureBar();
  // The l must reach the pull-down opened by the click: style 1 shows that it did, and the screen
  // comparison shows that nothing of the first pull-down remains.
  ProgramRun clicked = RunMenus("key Space\n" + ClickAt(spots.Label(13)) + "key l\n");
  ProgramRun typed = RunMenus("key o\nkey l\n");
  EXPECT_EQ(clicked.Shell->Settings.GraphStyle, 1);
  EXPECT_EQ(ScreenDifferences(clicked, typed), 0) << "Desk closed, Graph Options chosen from\n"
                                          << SaveScreenForFailure(clicked);
}

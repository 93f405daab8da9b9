/*
 * Plays scripts of keys and mouse actions against RunMenu on a test screen and checks the returned
 * code, the bar's CurrentCode and the pull-downs left open. A pull-down counts as open while its
 * SavedImage is set, and screen snapshots show whether the pixels under a closed one came back.
 * Table rows go through CheckRun, each on a fresh screen. Tests that call RunMenu several times
 * share one bar and one script, so the script must hold the input of all runs in order: once it
 * runs out, the window counts as closed.
 */
#include "ui/menu_runner.h"

#include <gtest/gtest.h>

#include <string>

#include "core/keys.h"
#include "support/menu_fixture.h"

using menutest::LabelX;
using menutest::LabelY;
using menutest::MenuScreen;
using menutest::TestMenus;

namespace {

int OpenMenus(const MenuTree& tree) {
  int n = 0;
  for (const Menu& m : tree.Menus) n += m.SavedImage != nullptr ? 1 : 0;
  return n;
}

// Pixels that differ below the menu bar.
int DiffBelowBar(const MenuScreen& screen, const std::vector<uint8_t>& before) {
  const std::vector<uint8_t> now = screen.Screen();
  const int width = screen.Plat.Graphics.Width;
  // The bar itself is left out because the band stays on the current item after a run. The index
  // counts whole rows: with a line height of 10 and a width of 640 it starts at 13 * 640 = 8320.
  // Both snapshots must come from the same mode, since one index serves both.
  const size_t start = static_cast<size_t>(LineHeight(screen.Menus->Bar->Root) + 3) * static_cast<size_t>(width);
  int n = 0;
  for (size_t i = start; i < now.size(); ++i) n += now[i] != before[i] ? 1 : 0;
  return n;
}

std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// A left click as a hand makes it, a moment after the last key: the button
// stays down for a tenth of a second, longer than a band takes to grow.
std::string ClickAt(const std::string& spot) {
  // Ends with a line break so that callers can append further actions, such as "key c\n",
  // directly.
  return "wait 100\nmove " + spot + "\npress left\nwait 100\nrelease left\n";
}

// Where things are on the VGA screen of the test menus.
struct Spots {
  std::string Desk, Misc, Graph, GraphArea, About;
};

// Measures on a throwaway screen with an empty script, so the label positions follow the font of
// the given mode and are known before a test builds its own script.
Spots FindSpots(int driver = VGA) {
  MenuScreen probe("", driver);
  MenuBar& bar = probe.Bar();
  Spots s;
  s.Misc = At(LabelX(bar, 35), LabelY());
  s.Desk = At(LabelX(bar, 1), LabelY());
  s.Graph = At(LabelX(bar, 18), LabelY());
  s.GraphArea = At(320, 400);
  // "~A~bout", the second item of Desk, opened where the runner opens it.
  Menu& desk = *probe.Menus->Desk;
  // No run has placed Desk yet, so its corner is worked out here: one blank to the left of the
  // label.
  desk.X = static_cast<int16_t>(BarItemX(bar.Root, 1) - TextWidth(" "));
  desk.Y = static_cast<int16_t>(TextHeight(" ") + 3);
  // Skips one text height and then the row of the first item. With a text height of 8, Y is 11,
  // top is 27 and the click lands on row 29, inside the second item.
  const int top = desk.Y + TextHeight(" ") + TextHeight(" " + StripMarks(desk.First->Text) + " ");
  s.About = At(desk.X + TextWidth(" ") + 1, top + 2);  // left of the Help pull-down
  return s;
}

struct RunCase {
  const char* name;
  int startCode;       // the bar's CurrentCode
  std::string script;  // keys and mouse actions
  int code;            // what RunMenu returns
  // This is the bar item the band stands on, which can differ from the code returned: Alt+F at the
  // bar returns 49 while CurrentCode stays 18.
  int current;         // CurrentCode afterwards
  int open;            // pull-downs left open
};

void CheckRun(const RunCase& c, int driver) {
  MenuScreen screen(c.script, driver);
  MenuBar& bar = screen.Bar();
  bar.CurrentCode = static_cast<int16_t>(c.startCode);
  // Taken after the bar is drawn and before the run, so it shows the screen without any pull-down.
  const auto before = screen.Screen();
  SCOPED_TRACE(driver == VGA ? "VGA" : driver == EGA ? "EGA" : "CGA");
  EXPECT_EQ(RunMenu(bar), c.code) << c.name;
  // A closed window makes RunMenu return 99 too, so without this check a row that expects 99 would
  // also pass when its script was too short.
  EXPECT_FALSE(QuitRequested()) << c.name << ": returned before the script ran out";
  EXPECT_EQ(bar.CurrentCode, c.current) << c.name;
  EXPECT_EQ(OpenMenus(screen.Menus->Tree), c.open) << c.name;
  // With a pull-down still open the screen rightly differs, so these two checks hold only for rows
  // that expect none.
  if (c.open == 0) {
    EXPECT_EQ(bar.State, MenuState::Closed) << c.name;
    EXPECT_EQ(DiffBelowBar(screen, before), 0) << c.name << ": every pull-down put the screen back";
  }
  // The band is removed by drawing it a second time. If the write mode used for that stayed set,
  // the caller's next lines would combine with the screen instead of replacing it.
  EXPECT_EQ(screen.Plat.Graphics.WriteMode, CopyPut) << c.name;
}

// The parameter is the graphics driver, handed on to CheckRun, FindSpots or MenuScreen.
class MenuRunnerInEveryMode : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(MenuRunnerInEveryMode, KeyboardNavigation) {
  // Together the rows fix the order of the bar, 1, 18, 35, 19, 99, wrapping at both ends. In the
  // row that starts on 35 and expects 32, Enter opens Misc, Right closes it and moves the band to
  // 19, the first Down opens that pull-down, the second moves to its second item, and Enter
  // returns 32 with one pull-down left open.
  const RunCase cases[] = {
      {"Left on the first bar item wraps to the last", 1, "key Left\nkey Enter\n", 99, 99, 0},
      {"Right on the last bar item wraps to the first", 99, "key Right\nkey Right\nkey Enter\n", 18, 18, 0},
      {"Down on an item without pull-down chooses it", 18, "key Down\n", 18, 18, 0},
      {"Down on an item with a pull-down opens it", 35, "key Down\nkey Enter\n", 36, 35, 0},
      {"Up on the first item wraps to the last", 35, "key Enter\nkey Up\nkey Enter\n", 49, 35, 1},
      {"Down on the last item wraps to the first", 35, "key Enter\nkey Down\nkey Down\nkey Enter\n", 36, 35, 0},
      {"Esc at the bar is ignored, in a pull-down it closes that one", 35,
       "key Esc\nkey Enter\nkey Esc\nkey Esc\nkey Right\nkey Right\nkey Enter\n", 99, 99, 0},
      {"Right in a first-level pull-down moves the bar band without opening", 35,
       "key Enter\nkey Right\nkey Down\nkey Down\nkey Enter\n", 32, 19, 1},
      {"Left in a first-level pull-down moves the bar band to the previous item", 35,
       "key Enter\nkey Left\nkey Enter\n", 18, 18, 0},
      {"Right in a deeper pull-down closes only that one", 19,
       "key Enter\nkey Enter\nkey Right\nkey Down\nkey Enter\n", 32, 19, 1},
      {"Left in a deeper pull-down closes only that one", 19,
       "key Enter\nkey Enter\nkey Left\nkey Down\nkey Enter\n", 32, 19, 1},
      {"Right on an item with a pull-down opens it", 19, "key Enter\nkey Right\nkey x\n", 22, 19, 2},
      {"The right button reads as Esc", 35, "key Enter\nclick right\nkey g\n", 18, 18, 0},
      {"Keys typed quickly after an arrow are not lost", 1, "key Right\nkey Enter\n", 18, 18, 0},
  };
  for (const RunCase& c : cases) CheckRun(c, GetParam());
}

TEST_P(MenuRunnerInEveryMode, HotLettersAndHotKeys) {
  // A plain letter at the bar moves CurrentCode to its item, an Alt key does not. Both ways reach
  // 49: "m" then "f" ends on 35 with Misc open, while Alt+F from 18 leaves the band on 18 and
  // nothing open.
  const RunCase cases[] = {
      {"a lower-case hot letter on the bar", 1, "key g\n", 18, 18, 0},
      {"an upper-case hot letter on the bar", 1, "key G\n", 18, 18, 0},
      {"a hot letter at the bar opens, one in the pull-down chooses", 1, "key m\nkey f\n", 49, 35, 1},
      {"the blank opens the ~≡~ item", 18, "key Space\nkey a\n", 10, 1, 1},
      {"a letter of no label is dropped at the bar", 18, "key z\nkey Enter\n", 18, 18, 0},
      {"Alt+G from two pull-downs deep closes both", 1, "key Enter\nkey Enter\nkey Alt+G\n", 18, 1, 0},
      {"Alt+C from inside a nested pull-down", 19, "key Enter\nkey Enter\nkey Alt+C\n", 36, 19, 0},
      {"Alt+F at the bar", 18, "key Alt+F\n", 49, 18, 0},
      {"Alt+C on its own item", 35, "key Enter\nkey Alt+C\n", 36, 35, 0},
      {"an Alt key of no item does nothing", 18, "key Alt+Z\nkey Enter\n", 18, 18, 0},
  };
  for (const RunCase& c : cases) CheckRun(c, GetParam());
}

TEST_P(MenuRunnerInEveryMode, LeavingTheAxisInfoPullDownReturns19) {
  // Leaving this pull-down ends the run with 19, where leaving Misc only goes back to waiting on
  // the bar. CurrentCode tells where the band went: 35 after Left, 99 after Right. The Down in the
  // Right row matters, because on the first item Right would open the inner pull-down instead.
  const RunCase cases[] = {
      {"Esc", 19, "key Enter\nkey Esc\n", 19, 19, 0},
      {"Left", 19, "key Enter\nkey Left\n", 19, 35, 0},
      {"Right on an item without pull-down", 19, "key Enter\nkey Down\nkey Right\n", 19, 99, 0},
      {"Esc from the inner pull-down only closes that one", 19,
       "key Enter\nkey Enter\nkey Esc\nkey Esc\n", 19, 19, 0},
      {"choosing an item returns its own code", 19, "key Enter\nkey o\n", 32, 19, 1},
  };
  for (const RunCase& c : cases) CheckRun(c, GetParam());
}

TEST_P(MenuRunnerInEveryMode, MouseClicks) {
  const Spots at = FindSpots(GetParam());
  // In the About row two Enters open Desk and Help. The click misses Help, which closes, and the
  // same click then chooses 10 in Desk, so one pull-down stays open. A click on the graph area
  // returns the bar item only if a pull-down was open; at the bar it is dropped, and the 18 in the
  // last row comes from the Enter after it.
  const RunCase cases[] = {
      {"a click on a label opens it", 1, ClickAt(at.Misc) + "key c\n", 36, 35, 0},
      {"a click on the graph area closes every pull-down and returns the bar item", 1,
       "key Enter\nkey Enter\n" + ClickAt(at.GraphArea) , 1, 1, 0},
      {"a click outside the inner pull-down is taken by the outer one", 1,
       "key Enter\nkey Enter\n" + ClickAt(at.About) , 10, 1, 1},
      {"a click on another label opens that one", 35, "key Enter\n" + ClickAt(at.Desk) + "key a\n", 10, 1, 1},
      {"a click on a label without pull-down chooses it", 35, "key Enter\n" + ClickAt(at.Graph) , 18, 18,
       0},
      {"a click on a label from the Axis Info pull-down returns 19", 19,
       "key Enter\n" + ClickAt(at.Misc) , 19, 35, 0},
      {"a held button opens the label for good once released", 1,
       "move " + at.Misc + "\npress left\nwait 300\nrelease left\nkey c\n", 36, 35, 0},
      {"a click on the graph area at the bar level does nothing", 18,
       ClickAt(at.GraphArea) + "key Enter\n", 18, 18, 0},
  };
  for (const RunCase& c : cases) CheckRun(c, GetParam());
}

// The instances are numbered in this order, so a failing name ending in /0 is VGA, /1 is EGA and
// /2 is CGA.
INSTANTIATE_TEST_SUITE_P(Modes, MenuRunnerInEveryMode, ::testing::Values(VGA, EGA, CGA));

TEST(MenuRunner, LabelClickedFromAxisInfoOpensOnTheNextRun) {
  const Spots at = FindSpots();
  // There is no Enter between the click and "c", so the second run has to open Misc by itself,
  // from what the first run left in the bar.
  MenuScreen screen("key Enter\n" + ClickAt(at.Misc) + "wait 300\nkey c\n");
  MenuBar& bar = screen.Bar();
  bar.CurrentCode = 19;
  EXPECT_EQ(RunMenu(bar), 19);
  EXPECT_EQ(bar.CurrentCode, 35);
  EXPECT_EQ(OpenMenus(screen.Menus->Tree), 0);
  EXPECT_EQ(RunMenu(bar), 36) << "Misc opened at once, \"c\" chose Clear Graph";
}

// A help topic leaves both pull-downs open. When the caller says they are
// intact the next run redraws nothing; otherwise it reopens the inner one.
TEST(MenuRunner, ReopenAndKeepOpenAcrossTwoRuns) {
  struct Case {
    bool keepOpen;
    bool markSurvives;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    // The first run takes Space, Enter and "d", which open Desk and Help and choose 3. The second
    // run gets a single Enter, so it returns 3 only if it resumes on that item.
    MenuScreen screen("key Space\nkey Enter\nkey d\nwait 300\nkey Enter\n");
    MenuBar& bar = screen.Bar();
    EXPECT_EQ(RunMenu(bar), 3);
    Menu& help = *screen.Menus->Help;
    Menu& desk = *screen.Menus->Desk;
    ASSERT_NE(help.SavedImage, nullptr);
    ASSERT_NE(desk.SavedImage, nullptr);
    EXPECT_EQ(bar.State, MenuState::ReturnOpen);

    // A mark inside the inner pull-down, clear of its labels.
    const int markX = help.X + 3;
    const int markY = help.Y + 3;
    // Redrawing the box would paint over this pixel, so its colour afterwards tells whether the
    // pull-down was reopened.
    PutPixel(markX, markY, 14);
    const int deskMarkX = desk.X + 3;
    const int deskMarkY = desk.Y + 3;
    PutPixel(deskMarkX, deskMarkY, 14);
    // Taken after both marks are set, so that the marks do not count as differences.
    const auto between = screen.Screen();
    EXPECT_EQ(RunMenu(bar, c.keepOpen ? MenuNext::Intact : MenuNext::Redrawn), 3) << "resumed on the same topic";
    EXPECT_EQ(GetPixel(markX, markY) == 14, c.markSurvives) << "keepOpen " << c.keepOpen;
    EXPECT_EQ(GetPixel(deskMarkX, deskMarkY), 14) << "the outer pull-down is never reopened";
    if (c.keepOpen) {
      EXPECT_EQ(kurvex_test::CountDifferences(screen.Screen(), between), 0) << "nothing redrawn";
    }
    EXPECT_EQ(bar.State, MenuState::ReturnOpen);
    EXPECT_EQ(OpenMenus(screen.Menus->Tree), 2);
  }
}

TEST(MenuRunner, AcceptedValueReopensTheInnerPullDownWithItsNewLabel) {
  // The first run goes two pull-downs deep, moves to the second item and returns 22. The last
  // Enter belongs to the second run.
  MenuScreen screen("key Enter\nkey Enter\nkey Down\nkey Enter\nwait 300\nkey Enter\n");
  MenuBar& bar = screen.Bar();
  bar.CurrentCode = 19;
  EXPECT_EQ(RunMenu(bar), 22);
  Menu& xAxis = *screen.Menus->XAxis;
  ASSERT_NE(xAxis.SavedImage, nullptr);
  xAxis.First->Next->Text = "X Ma~x~imum : 99";  // the shell rewrites the label
  const int16_t x = xAxis.X;
  EXPECT_EQ(RunMenu(bar), 22) << "the descent waits on the same item";
  EXPECT_EQ(xAxis.X, x);
  EXPECT_NE(xAxis.SavedImage, nullptr);
  // The remembered item is what lets one Enter be enough: the reopened pull-down starts on 22 and
  // not on its first item.
  EXPECT_EQ(screen.Menus->XAxis->LastCode, 22);
}

TEST(MenuRunner, EnterOnACloseMenuItemClosesEveryLevelAndStartsOnTheBarNextTime) {
  MenuScreen screen("key Enter\nkey Enter\nwait 300\nkey Enter\nkey Up\nkey Enter\n");
  MenuBar& bar = screen.Bar();
  bar.CurrentCode = 35;
  const auto before = screen.Screen();
  // Choosing 36 takes the pull-down off the screen before returning, unlike 49, which leaves Misc
  // open.
  EXPECT_EQ(RunMenu(bar), 36);
  EXPECT_EQ(bar.State, MenuState::Closed);
  EXPECT_EQ(DiffBelowBar(screen, before), 0);
  // The next run waits on the bar: Enter opens Misc on the remembered Clear
  // Graph, and Up from there wraps to Function List.
  EXPECT_EQ(RunMenu(bar), 49);
}

TEST(MenuRunner, ClosedWindowClosesEverythingAndReturnsTheExitCode) {
  MenuScreen screen("key Enter\nkey Enter\n");
  MenuBar& bar = screen.Bar();
  bar.CurrentCode = 1;
  const auto before = screen.Screen();
  // The script ends with Desk and Help open. The run has to close both before it returns, and
  // QuitRequested tells this 99 from the one of the last bar item.
  EXPECT_EQ(RunMenu(bar), 99);
  EXPECT_TRUE(QuitRequested());
  EXPECT_EQ(OpenMenus(screen.Menus->Tree), 0);
  EXPECT_EQ(DiffBelowBar(screen, before), 0);
  // No more input can come, so a run that waited for a key here would never return.
  EXPECT_EQ(RunMenu(bar), 99) << "and again on every later run";
}

TEST(MenuRunner, ResetsTheMouseRangesAtEveryStart) {
  MenuScreen screen("key g\n");
  // These narrow ranges stand for what a caller may leave behind; with them the mouse could not
  // reach the bar labels.
  MouseSetXRange(10, 20);
  MouseSetYRange(30, 40);
  EXPECT_EQ(RunMenu(screen.Bar()), 18);
  EXPECT_EQ(screen.Plat.Mouse.MinX, 0);
  EXPECT_EQ(screen.Plat.Mouse.MaxX, GetMaxX());
  EXPECT_EQ(screen.Plat.Mouse.MinY, 0);
  EXPECT_EQ(screen.Plat.Mouse.MaxY, GetMaxY());
  EXPECT_TRUE(MouseCursorVisible());
}

TEST(CloseOpenMenus, ClosesTheInnerOnlyWhenADescentIsPending) {
  struct Case {
    bool reopenPending;
    int openAfter;
  } cases[] = {{false, 0}, {true, 1}};
  for (const Case& c : cases) {
    MenuScreen screen("key Space\nkey Enter\nkey d\n");
    MenuBar& bar = screen.Bar();
    const auto before = screen.Screen();
    EXPECT_EQ(RunMenu(bar), 3);
    // The state is set by hand to reach both branches, since choosing 3 leaves ReturnOpen. With a
    // descent pending only Help closes, and Desk stays up for the next run to reopen Help from it.
    bar.State = c.reopenPending ? MenuState::ReturnOpen : MenuState::LeftOpen;
    CloseOpenMenus(bar);
    EXPECT_EQ(bar.State, c.reopenPending ? MenuState::ReturnClosed : MenuState::Closed);
    EXPECT_EQ(OpenMenus(screen.Menus->Tree), c.openAfter);
    EXPECT_EQ(screen.Menus->Help->SavedImage, nullptr);
    if (c.openAfter == 0) {
      EXPECT_EQ(DiffBelowBar(screen, before), 0);
    }
  }
}

// A pull-down moved left to fit the screen stays where it was fitted while it
// is open, through later runs that resume it, and puts the screen back there.
TEST(MenuRunner, PullDownFittedToTheScreenKeepsItsCornerWhileOpen) {
  MenuScreen screen("key Enter\nkey Enter\nwait 300\nkey Enter\nwait 300\nkey Esc\nkey g\n");
  MenuTree& t = screen.Menus->Tree;
  // The items are built from right to left because each one takes its pull-down and its right
  // neighbour as the last two arguments.
  Menu* wide = NewMenu(t, 0, NewMenuItem(t, "~W~IDE WIDE WIDE WIDE WIDE WIDE", 70, 0, false, true, nullptr, nullptr));
  MenuItem* right = NewMenuItem(t, "~R~IGHT HAND LABEL OF THE BAR", 60, 0, true, false, wide, nullptr);
  MenuItem* middle = NewMenuItem(t, "MIDDLE OF THE BAR WITHOUT KEYS", 62, 0, true, false, nullptr, right);
  MenuItem* left = NewMenuItem(t, "~G~O ON THE LEFT OF THE BAR MMM", 61, 0, true, false, nullptr, middle);
  MenuBar& bar = *NewMenuBar(t, MenuPalette{}, -3, 60, left);
  DrawMenuBar(bar);
  const auto before = screen.Screen();
  const int wanted = BarItemX(bar.Root, 60) - TextWidth(" ");
  // Guards the setup: if the box fitted at the wanted corner, nothing would be moved and the
  // checks below would prove nothing.
  ASSERT_GT(wanted + ItemsWidth(wide->First) + TextWidth("    "), GetMaxX()) << "the box must not fit";

  EXPECT_EQ(RunMenu(bar), 70);
  ASSERT_NE(wide->SavedImage, nullptr);
  const int16_t fittedX = wide->X;
  EXPECT_LT(fittedX, wanted);
  const auto open = screen.Screen();

  EXPECT_EQ(RunMenu(bar, MenuNext::Intact), 70);
  // Going back to the wanted corner would part the box from its SavedImage, and closing it would
  // then restore the pixels in the wrong place.
  EXPECT_EQ(wide->X, fittedX);
  EXPECT_EQ(kurvex_test::CountDifferences(screen.Screen(), open), 0) << "resumed as it was, band included";

  EXPECT_EQ(RunMenu(bar, MenuNext::Intact), 61) << "Esc closed it, \"g\" chose the other label";
  EXPECT_EQ(wide->SavedImage, nullptr);
  EXPECT_EQ(DiffBelowBar(screen, before), 0);
}

// The band stays on the current bar item between runs; a run finds it there
// and does not draw it a second time (which would remove it), and draws it
// again when the bar was redrawn.
TEST_P(MenuRunnerInEveryMode, BarBandIsDrawnOnceAcrossRuns) {
  MenuScreen screen("key g\nwait 300\nkey Enter\nwait 300\nkey Enter\n", GetParam());
  MenuBar& bar = screen.Bar();
  const int x0 = BarItemX(bar.Root, 18) - TextWidth(" ");
  const int rows = LineHeight(bar.Root) + 1;
  // Counts the rows of the band's left column that have colour 0. The full count means the band is
  // there, and 0 means it is absent or was drawn twice.
  auto bandRows = [&] {
    int n = 0;
    for (int y = 1; y <= rows; ++y) n += GetPixel(x0, y) == 0 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(RunMenu(bar), 18);
  EXPECT_EQ(bandRows(), rows);
  EXPECT_EQ(RunMenu(bar), 18);
  EXPECT_EQ(bandRows(), rows) << "found in place, not drawn again";
  // Paints over the band, so the next run must not rely on the band it left before.
  DrawMenuBar(bar);
  EXPECT_EQ(bandRows(), 0);
  EXPECT_EQ(RunMenu(bar), 18);
  EXPECT_EQ(bandRows(), rows) << "drawn again on a fresh bar";
}

// Three levels open: every level is closed innermost first, or only the
// innermost when the next run is to reopen it.
TEST(CloseOpenMenus, HandlesMoreThanTwoLevels) {
  struct Case {
    bool reopenPending;
    int openAfter;
  } cases[] = {{false, 0}, {true, 2}};
  for (const Case& c : cases) {
    MenuScreen screen("");
    MenuBar& bar = screen.Bar();
    TestMenus& m = *screen.Menus;
    Menu* third = NewMenu(m.Tree, 0, NewMenuItem(m.Tree, "~T~hird", 90, 0, false, true, nullptr, nullptr));
    // Hangs the new menu under Help's first item, which makes the chain Desk, Help, third.
    m.Help->First->SubMenu = third;
    const auto before = screen.Screen();
    m.Desk->X = 4;
    m.Desk->Y = 30;
    // The pull-downs open from the outside in, at staggered corners. Each SavedImage can hold part
    // of the box opened before it, so closing in another order would put back pieces of boxes
    // already gone.
    OpenPullDown(bar, *m.Desk);
    m.Help->X = 40;
    m.Help->Y = 60;
    OpenPullDown(bar, *m.Help);
    third->X = 80;
    third->Y = 90;
    OpenPullDown(bar, *third);
    bar.State = c.reopenPending ? MenuState::ReturnOpen : MenuState::LeftOpen;
    CloseOpenMenus(bar);
    EXPECT_EQ(bar.State, c.reopenPending ? MenuState::ReturnClosed : MenuState::Closed);
    EXPECT_EQ(third->SavedImage, nullptr);
    EXPECT_EQ(OpenMenus(m.Tree), c.openAfter);
    if (c.openAfter == 0) {
      // The whole screen can be compared, bar included, because no run has drawn a band.
      EXPECT_EQ(kurvex_test::CountDifferences(screen.Screen(), before), 0);
    }
  }
}

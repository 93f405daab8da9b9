// The program's own pages, shown through the toolkit's ShowPage.
#include "app/page_texts.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/graph.h"
#include "support/page_box.h"
#include "ui/status.h"
#include "support/ui_screen.h"

namespace {

using uitest::BandTop;
using uitest::Box;
using uitest::ChangedArea;
using uitest::K;
using uitest::Screen;

// Each case lets one scripted event close the page. The pattern drawn underneath makes any pixel
// that is not put back show up as a difference.
TEST(TextPages, AnyKeyOrButtonClosesThePage) {
  struct Case {
    const char* Name;
    const char* Script;
    // Codes still in the key buffer after the page has closed. An extended key arrives as 0
    // followed by its scan code and the page takes only the first, so Left leaves 75.
    std::vector<int> KeysLeft;
  };
  const std::vector<Case> cases = {
      {"a key", "type q", {}},
      {"the left button", "click left", {}},
      {"the right button", "click right", {}},
      {"an extended key leaves its scan code", "key Left", {75}},
  };
  for (const Case& c : cases) {
    Screen screen(EGA, c.Script);
    uitest::FillPattern(0, 0, GetMaxX(), GetMaxY());
    // The comparison below covers the whole screen, so the idle status text must be there before
    // the snapshot: closing the page has to bring it back too.
    ShowStatus(screen.Bar(), "", true);
    const uitest::Snapshot before = uitest::TakeScreen();
    ShowTitlePage(screen.Bar());
    const std::deque<int>& left = screen.Headless().KeyBuffer();
    EXPECT_EQ(std::vector<int>(left.begin(), left.end()), c.KeysLeft) << c.Name;
    EXPECT_EQ(uitest::CountDifferences(before, uitest::TakeScreen()), 0) << c.Name;
  }
}

TEST(TextPages, EveryPageHasItsLines) {
  struct Case {
    int Code;  // help code, or 49 for the function list, 10 for the title page
    size_t Lines;
    std::string First;
    std::string Last;
  };
  const Case cases[] = {
      {3, 9, "~\xFE\xFE\xFE~ @Help on Desktop@ ~\xFE\xFE\xFE~", "  what they were at startup."},
      {4, 10, "~\xFE\xFE\xFE~ @Help on Graph Options@ ~\xFE\xFE\xFE~", "evaluation."},
      {5, 7, "~\xFE\xFE\xFE~ @Help on Graph@ ~\xFE\xFE\xFE~", "right mouse button."},
      {6, 7, "~\xFE\xFE\xFE~ @Help on Enter Equation@ ~\xFE\xFE\xFE~", "use ~T~ for angle theta."},
      {7, 8, "~\xFE\xFE\xFE~ @Help on Axis Data@ ~\xFE\xFE\xFE~", "numerical sample interval."},
      {8, 10, "~\xFE\xFE\xFE~ @Help on Misc.@ ~\xFE\xFE\xFE~", "need some time to think!"},
      {9, 8, "~\xFE\xFE\xFE~ @Help on Hardware@ ~\xFE\xFE\xFE~", "that your monitor can support."},
      {49, 19, "~\xFE\xFE\xFE~ @List of Available Functions@ ~\xFE\xFE\xFE~",
       "Operators: ~+~, ~-~, ~*~, ~/~, ~^~"},
      {10, 3, "@\xFE\xFE\xFE@ ~Kurvex - version 2.0~ @\xFE\xFE\xFE@",
       "~\xFE~ Completed July 6 (1992)"},
  };
  for (const Case& c : cases) {
    // 49 and 10 select the two pages that have functions of their own; HelpPageLines itself
    // returns nothing for 10, as checked below.
    const PageLines lines = c.Code == 49   ? FunctionListLines()
                            : c.Code == 10 ? TitlePageLines()
                                           : HelpPageLines(c.Code);
    // This must stop the test on a wrong size, because front() and back() are undefined on an
    // empty page.
    ASSERT_EQ(lines.size(), c.Lines) << c.Code;
    EXPECT_EQ(lines.front(), c.First) << c.Code;
    EXPECT_EQ(lines.back(), c.Last) << c.Code;
  }
  EXPECT_EQ(HelpPageLines(7)[6], "@3D@ mode, you may select the ");  // trailing blank kept
  EXPECT_EQ(HelpPageLines(8)[5], "as the defaults, and view a ");
  EXPECT_EQ(FunctionListLines()[12], "Pi : \xE3, 3.14159...");
  // 2 and 10 lie just outside the codes 3 to 9 that have a help page.
  EXPECT_TRUE(HelpPageLines(2).empty());
  EXPECT_TRUE(HelpPageLines(10).empty());
}

TEST(TextPages, AnUnknownHelpCodeShowsNothingAndReadsNoKey) {
  Screen screen(VGA);
  uitest::FillPattern(0, 0, GetMaxX(), GetMaxY());
  const uitest::Snapshot before = uitest::TakeScreen();
  // A page that waited would consume this key, so finding it still queued shows that the call
  // returned without reading input.
  screen.Script({K('a')});
  ShowHelpPage(screen.Bar(), 11);
  EXPECT_EQ(uitest::CountDifferences(before, uitest::TakeScreen()), 0);
  EXPECT_FALSE(screen.Io().Events.empty());
}

// The longest page fits inside the screen, above the status bar, in every mode.
TEST(TextPages, FunctionListFitsTheScreenInEveryMode) {
  for (const uitest::Mode& mode : uitest::AllModes) {
    Screen screen(mode.Driver);
    uitest::FillPattern(0, 0, GetMaxX(), GetMaxY());
    const uitest::Snapshot before = uitest::TakeScreen();
    uitest::Snapshot during;
    // The callback takes its snapshot when the key is delivered, while the page is still on the
    // screen.
    screen.Script({K(' ', [&] { during = uitest::TakeScreen(); })});
    ShowFunctionList(screen.Bar());
    ASSERT_FALSE(during.Pixels.empty());
    // Only rows above the status band are compared, so a changed status text cannot stretch the
    // box.
    const Box box = ChangedArea(before, during, BandTop() - 1);
    EXPECT_GT(box.X1, 0) << mode.Name;
    EXPECT_GT(box.Y1, 0) << mode.Name;
    EXPECT_LT(box.X2, GetMaxX()) << mode.Name;
    EXPECT_LT(box.Y2, BandTop() - 1) << mode.Name;
    // 19 is the number of lines in the function list. With a text height of 8 the box must span at
    // least 12 + 152 - 2 = 162 rows, so a page cut short to fit would fail.
    EXPECT_GE(box.Y2 - box.Y1, 12 + 19 * TextHeight("A") - 2) << mode.Name;
  }
}

}  // namespace

#include "ui/pages.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/input.h"
#include "ui/marked_text.h"
#include "ui/status.h"
#include "ui_screen.h"

namespace {

using uitest::K;
using uitest::Screen;
using uitest::Step;

struct Box {
  int X1, Y1, X2, Y2;
};

// The bounding box of the pixels that differ between two screens, above the
// status bar.
Box ChangedArea(const uitest::Snapshot& a, const uitest::Snapshot& b, int lastRow) {
  Box box{GetMaxX() + 1, GetMaxY() + 1, -1, -1};
  for (int y = 0; y <= lastRow; ++y) {
    for (int x = 0; x <= GetMaxX(); ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      box = {std::min(box.X1, x), std::min(box.Y1, y), std::max(box.X2, x), std::max(box.Y2, y)};
    }
  }
  return box;
}

int BandTop() { return GetMaxY() - TextHeight(" ") - 1; }

TEST(TextPages, AddPageLineAppendsInOrderAndCutsAt255) {
  PageLines list;
  AddPageLine(list, "first");
  AddPageLine(list, "");
  AddPageLine(list, std::string(300, 'x'));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], "first");
  EXPECT_EQ(list[1], "");
  EXPECT_EQ(list[2], std::string(255, 'x'));
}

// While the page is up the box sits centred, framed, over the screen and the
// footer is in the status bar; afterwards every pixel is back and the bar idle.
TEST(TextPages, ShowPageRestoresEveryPixelAndTheIdleStatus) {
  for (const uitest::Mode& mode : uitest::AllModes) {
    Screen screen(mode.Driver);
    uitest::FillPattern(0, 0, GetMaxX(), GetMaxY());
    ShowStatus(screen.Bar(), "", true);
    const uitest::Snapshot before = uitest::TakeScreen();
    uitest::Snapshot during;
    screen.Script({K('z', [&] { during = uitest::TakeScreen(); })});

    PageLines list;
    AddPageLine(list, "~\xFE\xFE\xFE~ @Title@ ~\xFE\xFE\xFE~");
    AddPageLine(list, "");
    AddPageLine(list, "A rather longer second line");
    ShowPage(screen.Bar(), list, "~Press Any Key to Continue...~");

    EXPECT_TRUE(list.empty()) << mode.Name;
    EXPECT_TRUE(screen.Io().Events.empty()) << mode.Name;
    EXPECT_EQ(uitest::CountDifferences(before, uitest::TakeScreen()), 0) << mode.Name;

    ASSERT_FALSE(during.Pixels.empty());
    const int width = MarkedWidth("A rather longer second line") + TextWidth("  ");
    const int height = 12 + 3 * TextHeight("A");
    const Box box = ChangedArea(before, during, BandTop() - 1);
    EXPECT_EQ(box.X1, GetMaxX() / 2 - width / 2) << mode.Name;
    EXPECT_EQ(box.X2, GetMaxX() / 2 + width / 2) << mode.Name;
    EXPECT_EQ(box.Y1, GetMaxY() / 2 - height / 2) << mode.Name;
    EXPECT_EQ(box.Y2, GetMaxY() / 2 + height / 2) << mode.Name;
    const MenuPalette& p = screen.Bar().MenuColors;
    EXPECT_EQ(during.At(box.X1, box.Y1), p.MenuBackground);
    EXPECT_EQ(during.At(box.X1 + 1, box.Y1 + 1), p.MenuHighlight2);
    EXPECT_EQ(during.At(box.X1 + 3, box.Y2 - 3), p.MenuHighlight2);
    EXPECT_EQ(during.At(box.X1 + 2, box.Y1 + 2), p.MenuBackground);
    // The footer is in the status bar while the page is up.
    int differing = 0;
    for (int y = BandTop(); y <= GetMaxY(); ++y) {
      for (int x = 0; x <= GetMaxX(); ++x) differing += during.At(x, y) != before.At(x, y);
    }
    EXPECT_GT(differing, 0) << mode.Name;
  }
}

TEST(TextPages, APageWiderAndTallerThanTheScreenIsClippedAndRestored) {
  Screen screen(CGA);
  uitest::FillPattern(0, 0, GetMaxX(), GetMaxY());
  ShowStatus(screen.Bar(), "", true);
  const uitest::Snapshot before = uitest::TakeScreen();
  screen.Script({K(' ')});
  PageLines list;
  for (int i = 0; i < 40; ++i) AddPageLine(list, std::string(120, 'M'));
  ShowPage(screen.Bar(), list, "~Press Any Key to Continue...~");
  EXPECT_TRUE(screen.Io().Events.empty());
  EXPECT_EQ(uitest::CountDifferences(before, uitest::TakeScreen()), 0);
}

TEST(TextPages, FooterIsShownCentredWhileThePageIsUp) {
  Screen screen(VGA);
  uitest::Snapshot band;
  screen.Script({K(13, [&] { band = uitest::Take(0, BandTop(), GetMaxX(), GetMaxY()); })});
  PageLines list;
  AddPageLine(list, "Line");
  ShowPage(screen.Bar(), list, "~Press Any Key to Continue...~");
  const MenuPalette p = screen.Bar().MenuColors;
  const int y = GetMaxY() - TextHeight(" ") + screen.Bar().TextOffset - 1;

  Screen expected(VGA);
  SetFillStyle(SolidFill, p.MenuBackground);
  Bar(0, BandTop(), GetMaxX(), GetMaxY());
  const std::string footer = "Press Any Key to Continue...";
  uitest::DrawExpected(p, GetMaxX() / 2 - TextWidth(footer) / 2, y, footer,
                       std::string(footer.size(), 'H'));
  EXPECT_EQ(uitest::CountDifferences(band, uitest::Take(0, BandTop(), GetMaxX(), GetMaxY())), 0);
}

TEST(TextPages, AnyKeyOrButtonClosesThePage) {
  struct Case {
    const char* Name;
    const char* Script;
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
    const PageLines lines = c.Code == 49   ? FunctionListLines()
                            : c.Code == 10 ? TitlePageLines()
                                           : HelpPageLines(c.Code);
    ASSERT_EQ(lines.size(), c.Lines) << c.Code;
    EXPECT_EQ(lines.front(), c.First) << c.Code;
    EXPECT_EQ(lines.back(), c.Last) << c.Code;
  }
  EXPECT_EQ(HelpPageLines(7)[6], "@3D@ mode, you may select the ");  // trailing blank kept
  EXPECT_EQ(HelpPageLines(8)[5], "as the defaults, and view a ");
  EXPECT_EQ(FunctionListLines()[12], "Pi : \xE3, 3.14159...");
  EXPECT_TRUE(HelpPageLines(2).empty());
  EXPECT_TRUE(HelpPageLines(10).empty());
}

TEST(TextPages, AnUnknownHelpCodeShowsNothingAndReadsNoKey) {
  Screen screen(VGA);
  uitest::FillPattern(0, 0, GetMaxX(), GetMaxY());
  const uitest::Snapshot before = uitest::TakeScreen();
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
    screen.Script({K(' ', [&] { during = uitest::TakeScreen(); })});
    ShowFunctionList(screen.Bar());
    ASSERT_FALSE(during.Pixels.empty());
    const Box box = ChangedArea(before, during, BandTop() - 1);
    EXPECT_GT(box.X1, 0) << mode.Name;
    EXPECT_GT(box.Y1, 0) << mode.Name;
    EXPECT_LT(box.X2, GetMaxX()) << mode.Name;
    EXPECT_LT(box.Y2, BandTop() - 1) << mode.Name;
    EXPECT_GE(box.Y2 - box.Y1, 12 + 19 * TextHeight("A") - 2) << mode.Name;
  }
}

}  // namespace

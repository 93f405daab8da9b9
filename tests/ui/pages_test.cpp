/*
 * Checks that ShowPage puts a framed box over the screen, waits for a key and then restores what
 * was there. A snapshot taken by a callback on the scripted key shows the screen while the page is
 * up; snapshots from before and after the call show the restoring. The box is measured from the
 * pixels that changed, the footer against a band painted by hand.
 */
#include "ui/pages.h"

#include <gtest/gtest.h>

#include <string>

#include "core/graph.h"
#include "core/input.h"
#include "ui/marked_text.h"
#include "support/page_box.h"
#include "ui/status.h"
#include "support/ui_screen.h"

namespace {

using uitest::BandTop;
using uitest::Box;
using uitest::ChangedArea;
using uitest::K;
using uitest::Screen;
using uitest::Step;

TEST(TextPages, AddPageLineAppendsInOrderAndCutsAt255) {
  PageLines list;
  AddPageLine(list, "first");
  AddPageLine(list, "");
  // The cut keeps 255 of the 300 characters. The empty line before it is kept too, since a blank
  // line takes up a row of the page.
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
    // A pattern shows pixels restored at the wrong place, which a plain background would hide.
    uitest::FillPattern(0, 0, GetMaxX(), GetMaxY());
    // ShowPage ends with the idle text in the bar, so the snapshot before it must hold that text
    // as well.
    ShowStatus(screen.Bar(), "", true);
    const uitest::Snapshot before = uitest::TakeScreen();
    uitest::Snapshot during;
    screen.Script({K('z', [&] { during = uitest::TakeScreen(); })});

    PageLines list;
    AddPageLine(list, "~\xFE\xFE\xFE~ @Title@ ~\xFE\xFE\xFE~");
    AddPageLine(list, "");
    AddPageLine(list, "A rather longer second line");
    ShowPage(screen.Bar(), list, "~Press Any Key to Continue...~");

    // ShowPage empties the caller's list, so a page has to be filled again before it is shown
    // again.
    EXPECT_TRUE(list.empty()) << mode.Name;
    EXPECT_TRUE(screen.Io().Events.empty()) << mode.Name;
    EXPECT_EQ(uitest::CountDifferences(before, uitest::TakeScreen()), 0) << mode.Name;

    ASSERT_FALSE(during.Pixels.empty());
    // The widest line sets the width, without its marks, plus two blanks. With a text height of 8
    // the height is 12 + 3 * 8 = 36, so on VGA the box runs from row 239 - 18 = 221 to 257.
    const int width = MarkedWidth("A rather longer second line") + TextWidth("  ");
    const int height = 12 + 3 * TextHeight("A");
    // Stops above the status band, where the footer changes pixels too.
    const Box box = ChangedArea(before, during, BandTop() - 1);
    EXPECT_EQ(box.X1, GetMaxX() / 2 - width / 2) << mode.Name;
    EXPECT_EQ(box.X2, GetMaxX() / 2 + width / 2) << mode.Name;
    EXPECT_EQ(box.Y1, GetMaxY() / 2 - height / 2) << mode.Name;
    EXPECT_EQ(box.Y2, GetMaxY() / 2 + height / 2) << mode.Name;
    const MenuPalette& p = screen.Bar().MenuColors;
    // From the edge inwards the frame is background, line, background, line.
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
  // With characters of 8 by 8 the box would be 976 by 332 pixels, so it passes the screen on all
  // four sides and only the visible part can be saved and put back.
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

  // What is needed from the first screen, the band, the colours and the row, is read before this
  // one is made.
  Screen expected(VGA);
  SetFillStyle(SolidFill, p.MenuBackground);
  Bar(0, BandTop(), GetMaxX(), GetMaxY());
  const std::string footer = "Press Any Key to Continue...";
  // One letter for each visible character gives its colour; the tildes enclose the whole footer,
  // so all are H.
  uitest::DrawExpected(p, GetMaxX() / 2 - TextWidth(footer) / 2, y, footer,
                       std::string(footer.size(), 'H'));
  EXPECT_EQ(uitest::CountDifferences(band, uitest::Take(0, BandTop(), GetMaxX(), GetMaxY())), 0);
}

}  // namespace

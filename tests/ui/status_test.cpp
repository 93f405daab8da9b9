/*
 * Checks how ShowStatus clears, colours and places the status text, and how WaitKey turns keys and
 * mouse buttons into key codes. The status tests paint the expected band by hand on a second
 * screen or compare with a snapshot from before the call, so both the text and the pixels that
 * must stay are covered. The key tests play a script and look at the results of successive calls
 * and at what is left in the key buffer.
 */
#include "ui/status.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/graph.h"
#include "core/input.h"
#include "ui/marked_text.h"
#include "support/ui_screen.h"

namespace {

using uitest::Screen;

// Encloses a position in the text: Mark, "200", Mark stands for x = 200.
const std::string Mark(1, PositionMark);

// The band is the text height plus two rows: with a height of 8 on VGA it covers rows 470 to 479.
int BandTop() { return GetMaxY() - TextHeight(" ") - 1; }
int TextLineY(const MenuBar& bar) { return GetMaxY() - TextHeight(" ") + bar.TextOffset - 1; }

TEST(StatusBar, NoMessagesTextIsTheIdleText) {
  EXPECT_EQ(std::string(NoMessagesText), "@\xAE\xAE@ ~No~ Messages @\xAF\xAF@");
  // The length counts the six mark characters; 17 characters are visible.
  EXPECT_EQ(std::string(NoMessagesText).size(), 23u);
}

// The status bar is compared with the picture it must show: the band in the
// background colour and the characters in the colours of their marks.
TEST(StatusBar, EmptyTextShowsTheIdleTextCentredInItsColours) {
  for (const uitest::Mode& mode : {uitest::AllModes[0], uitest::AllModes[1]}) {
    Screen screen(mode.Driver);
    uitest::FillPattern(0, 0, GetMaxX(), GetMaxY());
    ShowStatus(screen.Bar(), "", true);
    // On EGA the text is composed on page 1, so page 0 has to be made active again for the
    // caller's drawing.
    EXPECT_EQ(GetActivePage(), 0);
    const uitest::Snapshot shown = uitest::TakeScreen();
    const MenuPalette p = screen.Bar().MenuColors;
    const int y = TextLineY(screen.Bar());
    const std::string chars = StripMarks(NoMessagesText);

    Screen expected(mode.Driver);
    uitest::FillPattern(0, 0, GetMaxX(), GetMaxY());
    SetFillStyle(SolidFill, p.MenuBackground);
    Bar(0, BandTop(), GetMaxX(), GetMaxY());
    // One code for each visible character: 2 for text between @ marks, H between tildes, T for the
    // rest. The two blanks around "Messages" count as T.
    uitest::DrawExpected(p, GetMaxX() / 2 - TextWidth(chars) / 2, y, chars, "22THHTTTTTTTTTT22");
    EXPECT_EQ(uitest::CountDifferences(shown, uitest::TakeScreen()), 0) << mode.Name;
  }
}

// Fills every page: on EGA the band of page 1 holds what the last text left there.
void FillAllPages() {
  const int pages = GetMaxY() == 349 ? 2 : 1;
  // Runs downwards so that page 0 is the active one at the end.
  for (int page = pages - 1; page >= 0; --page) {
    SetActivePage(page);
    uitest::FillPattern(0, 0, GetMaxX(), GetMaxY());
  }
}

TEST(StatusBar, LeadingPositionMarkClearsOnlyFromItsX) {
  for (const uitest::Mode& mode : uitest::AllModes) {
    Screen screen(mode.Driver);
    FillAllPages();
    const uitest::Snapshot before = uitest::TakeScreen();
    // The text starts with a position, so clearing starts there as well. On EGA the columns to the
    // left come from page 1, and they match only because FillAllPages gave both pages the same
    // pattern.
    ShowStatus(screen.Bar(), Mark + "200" + Mark + "AB~C~", false);
    const uitest::Snapshot shown = uitest::TakeScreen();
    for (int y = BandTop(); y <= GetMaxY(); ++y) {
      for (int x = 0; x < 200; ++x) {
        // An assertion stops at the first wrong pixel instead of reporting thousands.
        ASSERT_EQ(shown.At(x, y), before.At(x, y)) << mode.Name << " " << x << "," << y;
      }
    }
    const MenuPalette p = screen.Bar().MenuColors;
    const int y = TextLineY(screen.Bar());

    Screen expected(mode.Driver);
    FillAllPages();
    SetFillStyle(SolidFill, p.MenuBackground);
    Bar(200, BandTop(), GetMaxX(), GetMaxY());
    uitest::DrawExpected(p, 200, y, "ABC", "TTH");
    EXPECT_EQ(uitest::CountDifferences(shown, uitest::TakeScreen()), 0) << mode.Name;
  }
}

TEST(StatusBar, PositionMarkInsideTheTextMovesThePen) {
  Screen screen(VGA);
  // The text starts with "A", so the whole band is cleared from 0 and the later position only
  // moves the pen: "B" lands at 300 with cleared band between them.
  ShowStatus(screen.Bar(), "A" + Mark + "300" + Mark + "B", false);
  const uitest::Snapshot shown = uitest::TakeScreen();
  const MenuPalette p = screen.Bar().MenuColors;
  const int y = TextLineY(screen.Bar());

  Screen expected(VGA);
  SetFillStyle(SolidFill, p.MenuBackground);
  Bar(0, BandTop(), GetMaxX(), GetMaxY());
  uitest::DrawExpected(p, 0, y, "A", "T");
  uitest::DrawExpected(p, 300, y, "B", "T");
  EXPECT_EQ(uitest::CountDifferences(shown, uitest::TakeScreen()), 0);
}

// A position far off the screen, negative, unclosed or not a number clears
// and draws only what lies on the screen.
TEST(StatusBar, OddPositionMarksStayOnTheScreen) {
  struct Case {
    std::string Text;
    int ClearFrom;  // GetMaxX() + 1: nothing is cleared
  };
  // On the 640 pixel wide screen, 640 lies just past the last column, so nothing is cleared.
  // "x1y0" gives 10 because characters other than digits are skipped, while a negative or empty
  // number clears from 0.
  const Case cases[] = {
      {Mark + "99999999999999" + Mark + "A", 640},
      {Mark + "123456", 640},  // no closing mark: the rest is the number
      {Mark + "-50" + Mark + "A", 0},
      {Mark + "x1y0" + Mark, 10},
      {Mark + Mark + "A", 0},
  };
  for (const Case& c : cases) {
    Screen screen(VGA);
    uitest::FillPattern(0, 0, GetMaxX(), GetMaxY());
    const uitest::Snapshot before = uitest::TakeScreen();
    ShowStatus(screen.Bar(), c.Text, false);
    const uitest::Snapshot shown = uitest::TakeScreen();
    for (int y = BandTop(); y <= GetMaxY(); ++y) {
      for (int x = 0; x < c.ClearFrom && x <= GetMaxX(); ++x) {
        ASSERT_EQ(shown.At(x, y), before.At(x, y)) << x << "," << y;
      }
    }
    // When nothing was cleared, ClearFrom is off the screen and there is no pixel to look at.
    if (c.ClearFrom <= GetMaxX()) {
      EXPECT_EQ(shown.At(GetMaxX(), GetMaxY()), screen.Bar().MenuColors.MenuBackground);
      EXPECT_EQ(shown.At(c.ClearFrom, GetMaxY()), screen.Bar().MenuColors.MenuBackground);
    }
  }
}

TEST(StatusBar, CentredTextWiderThanTheScreenIsClipped) {
  Screen screen(CGA);
  const std::string wide(120, 'W');
  ASSERT_GT(TextWidth(wide), GetMaxX());
  uitest::FillPattern(0, 0, GetMaxX(), GetMaxY());
  const uitest::Snapshot before = uitest::Take(0, 0, GetMaxX(), BandTop() - 1);
  // Centring gives a negative start: at 8 pixels a character the text is 960 wide and begins at
  // 319 - 480 = -161.
  ShowStatus(screen.Bar(), wide, true);
  EXPECT_EQ(uitest::CountDifferences(before, uitest::Take(0, 0, GetMaxX(), BandTop() - 1)), 0);
  EXPECT_EQ(GetActivePage(), 0);
}

// EGA composes on page 1 and copies the whole band, from x = 0, to page 0.
TEST(StatusBar, EgaBandIsCopiedWholeFromPageOne) {
  Screen screen(EGA);
  SetActivePage(1);
  uitest::FillPattern(0, BandTop(), GetMaxX(), GetMaxY());
  const uitest::Snapshot pageOne = uitest::Take(0, BandTop(), 199, GetMaxY());
  SetActivePage(0);
  SetFillStyle(SolidFill, 14);
  Bar(0, 0, GetMaxX(), GetMaxY());  // page 0 holds something else everywhere

  ShowStatus(screen.Bar(), Mark + "200" + Mark + "Hello", false);
  EXPECT_EQ(GetActivePage(), 0);
  const uitest::Snapshot visible = uitest::Take(0, BandTop(), GetMaxX(), GetMaxY());
  // These columns of page 0 had colour 14 and now show the pattern of page 1, although the text
  // cleared only from 200 on.
  EXPECT_EQ(uitest::CountDifferences(pageOne, uitest::Take(0, BandTop(), 199, GetMaxY())), 0);
  EXPECT_EQ(GetPixel(0, BandTop() - 1), 14);  // above the band page 0 is untouched
  SetActivePage(1);
  const uitest::Snapshot composed = uitest::Take(0, BandTop(), GetMaxX(), GetMaxY());
  SetActivePage(0);
  EXPECT_EQ(uitest::CountDifferences(visible, composed), 0);
  EXPECT_EQ(GetPixel(GetMaxX(), GetMaxY()), screen.Bar().MenuColors.MenuBackground);
}

TEST(KeyWait, ReturnsKeysAndTurnsButtonsIntoEnterAndEsc) {
  struct Case {
    const char* Name;
    const char* Script;
    std::vector<int> Results;  // of successive calls
    // Tells a key that was read and dropped from one still waiting: "q" is gone after the left
    // button answered, while "j" stays for the next call.
    std::vector<int> KeysLeft;
  };
  // 13 is Enter and 27 is Esc. An extended key takes two calls, 0 first and then its code. A held
  // left button answers one call only, but a held right button answers each one.
  const std::vector<Case> cases = {
      {"a key", "type a", {'a'}, {}},
      {"an extended key", "key Left", {0, 75}, {}},
      {"left button", "click left", {13}, {}},
      {"right button", "click right", {27}, {}},
      {"a key read with the left button down is replaced", "press left\ntype q", {13}, {}},
      {"both buttons: only keys count", "press left\npress right\ntype kj", {'k'}, {'j'}},
      {"a held left button answers once, and the next call waits for more",
       "press left\nwait 500\nrelease left\ntype a", {13, 'a'}, {}},
      {"a second press answers again", "press left\nwait 100\nrelease left\nwait 100\npress left", {13, 13}, {}},
      {"a held right button answers every call", "press right", {27, 27}, {}},
  };
  for (const Case& c : cases) {
    Screen screen(VGA, c.Script);
    // The calls share one screen because whether a held button has already answered carries over
    // from call to call.
    for (size_t i = 0; i < c.Results.size(); ++i) {
      EXPECT_EQ(WaitKey(), c.Results[i]) << c.Name << " #" << i;
    }
    const std::deque<int>& left = screen.Headless().KeyBuffer();
    EXPECT_EQ(std::vector<int>(left.begin(), left.end()), c.KeysLeft) << c.Name;
  }
}

TEST(KeyWait, EndsWithEscWhenTheWindowIsClosed) {
  Screen screen(VGA, "");
  // With an empty script the window counts as closed at once; returning Esc keeps a caller from
  // waiting for input that cannot come.
  EXPECT_EQ(WaitKey(), 27);
}

}  // namespace

#include "ui/marked_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/graph.h"
#include "ui/status.h"
#include "support/ui_screen.h"

namespace {

using uitest::Screen;

const std::string Mark(1, PositionMark);

TEST(MarkedText, StripMarksRemovesColourMarksAndPositionGroups) {
  struct Case {
    std::string Text;
    std::string Stripped;
  };
  const Case cases[] = {
      {"~E~nter Equation", "Enter Equation"},
      {Mark + "120" + Mark + "X=", "X="},
      {"", ""},
      {"~@~~@@", ""},
      {"Are You Sure@?@ (~Y~/~N~)", "Are You Sure? (Y/N)"},
      {"A" + Mark + "5" + Mark + "B" + Mark + "77" + Mark + "C", "ABC"},
      {"AB" + Mark + "12", "AB12"},           // a lone mark goes alone
      {"~" + Mark + "3@" + Mark + "D", "D"},  // colour marks go first, then the group
      {std::string("\xAE\xFE\xE3"), std::string("\xAE\xFE\xE3")},
  };
  for (const Case& c : cases) EXPECT_EQ(StripMarks(c.Text), c.Stripped) << c.Text;
}

TEST(MarkedText, MarkedWidthSumsEveryCharacterButColourMarks) {
  Screen screen(VGA);
  const int a = TextWidth("A");
  const int w = TextWidth("W");
  const int blank = TextWidth(" ");
  const int mark = TextWidth(Mark);
  ASSERT_GT(a, 0);
  ASSERT_GT(w, a);
  struct Case {
    std::string Text;
    int Width;
  };
  const Case cases[] = {
      {"", 0},
      {"~~@@", 0},
      {"~A~", a},
      {"@W@ A", w + blank + a},
      {"AW~W", a + 2 * w},
      {Mark + "A", mark + a},  // the position mark is measured like any character
  };
  for (const Case& c : cases) EXPECT_EQ(MarkedWidth(c.Text), c.Width) << c.Text;
}

// Each text is drawn once through DrawMarkedText and once, character by
// character, in the colours the marks must give; the screens must match.
TEST(MarkedText, DrawMarkedTextColoursEachPartAsItsMarksSay) {
  struct Case {
    std::string Text;
    std::string Colours;  // one letter per visible character
  };
  const Case cases[] = {
      {"Are You Sure@?@ (~Y~/~N~)", "TTTTTTTTTTTT2TTHTHT"},
      {"~a@b@c~d", "H2TT"},  // the marks do not nest
      {"~~A@@B", "TT"},
      {"x~AB", "THH"},  // unbalanced: the rest of the text only
      {"@@", ""},
  };
  for (const Case& c : cases) {
    Screen actual(VGA);
    const MenuPalette& p = actual.Bar().MenuColors;
    MoveTo(40, 100);
    DrawMarkedText(p, c.Text);
    EXPECT_EQ(GetX(), 40 + MarkedWidth(c.Text)) << c.Text;
    EXPECT_EQ(GetY(), 100);
    const uitest::Snapshot drawn = uitest::TakeScreen();
    {
      Screen expected(VGA);
      uitest::DrawExpected(p, 40, 100, StripMarks(c.Text), c.Colours);
      EXPECT_EQ(uitest::CountDifferences(drawn, uitest::TakeScreen()), 0) << c.Text;
    }
  }
}

TEST(MarkedText, AFlagLeftOnDoesNotCarryIntoTheNextText) {
  Screen actual(EGA);
  const MenuPalette& p = actual.Bar().MenuColors;
  MoveTo(10, 50);
  DrawMarkedText(p, "~A@B");
  DrawMarkedText(p, "CD");
  const uitest::Snapshot drawn = uitest::TakeScreen();
  Screen expected(EGA);
  uitest::DrawExpected(p, 10, 50, "ABCD", "H2TT");
  EXPECT_EQ(uitest::CountDifferences(drawn, uitest::TakeScreen()), 0);
}

TEST(MarkedText, EmptyTextDrawsNothingAndLeavesThePen) {
  Screen screen(CGA);
  const uitest::Snapshot before = uitest::TakeScreen();
  MoveTo(123, 45);
  DrawMarkedText(screen.Bar().MenuColors, "");
  DrawMarkedText(screen.Bar().MenuColors, "~@~@");
  EXPECT_EQ(GetX(), 123);
  EXPECT_EQ(GetY(), 45);
  EXPECT_EQ(uitest::CountDifferences(before, uitest::TakeScreen()), 0);
}

}  // namespace

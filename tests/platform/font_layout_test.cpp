// Measures of the three fonts in the program's text styles: the screen layout
// (menu bar, status bar, pages, panels) is built from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/graph_test_util.h"
#include "core/graph_text.h"

namespace {

constexpr int kDrivers[] = {VGA, EGA, CGA};

const std::string kMenuBar =
    "  \xF0  Graph Options  Graph  Enter Equation  Axis Info  Misc.  Hardware  Exit";

std::string Printable() {
  std::string s;
  for (int c = 32; c < 127; ++c) s += char(c);
  return s + "\xAE\xAF\xF0\xFE\xE3";
}

// Draws the printable characters in chunks that fit the width, all with the pen at row y.
void DrawAllAt(int y) {
  const std::string all = Printable();
  for (size_t i = 0; i < all.size(); i += 30) {
    MoveTo(0, y);
    OutText(all.substr(i, 30));
  }
}

TEST(FontLayout, MenuBarLabelsFitTheScreenInTheLargeStyle) {
  for (int driver : kDrivers) {
    Screen s(driver);
    LargeTextStyle(driver, HorizDir);
    EXPECT_LE(TextWidth(kMenuBar + "  "), 640) << driver;
    EXPECT_GT(TextWidth(kMenuBar), 400) << driver;  // and still fills most of the bar
  }
}

// The bar spans rows 0 .. h + 2 with its text pen at offset + 1; the status bar
// spans GetMaxY - h - 1 .. GetMaxY with its pen at GetMaxY - h + offset - 1.
// Both are moved a margin away from the screen edges so that no ink can hide
// beyond them.
TEST(FontLayout, BarAndStatusTextStayInsideTheirBands) {
  constexpr int kMargin = 30;
  for (int driver : kDrivers) {
    Screen s(driver);
    LargeTextStyle(driver, HorizDir);
    const int h = TextHeight(" ");
    const int offset = MenuTextOffsetFor(driver);
    struct Band {
      int Top, Bottom, PenY;
    };
    const Band bands[] = {
        {kMargin, kMargin + h + 2, kMargin + offset + 1},
        {GetMaxY() - kMargin - h - 1, GetMaxY() - kMargin, GetMaxY() - kMargin - h + offset - 1},
    };
    for (const Band& b : bands) {
      ClearViewPort();
      DrawAllAt(b.PenY);
      EXPECT_GT(CountLit(), 200) << driver;
      EXPECT_EQ(CountPixels([&](int, int y, int c) { return c != 0 && (y < b.Top || y > b.Bottom); }), 0)
          << "driver " << driver << " band " << b.Top;
    }
  }
}

// A pull-down's frame has (blank width - 1) div 3 rectangles: one with the
// stroked large style, two with the 8x8 font.
TEST(FontLayout, LargeBlankGivesTheMenuFrameItsWeight) {
  struct Case {
    int Driver, Rectangles;
  };
  const Case cases[] = {{VGA, 1}, {EGA, 1}, {CGA, 2}};
  for (const Case& c : cases) {
    Screen s(c.Driver);
    LargeTextStyle(c.Driver, HorizDir);
    EXPECT_EQ(unsigned(TextWidth(" ") - 1) / 3, unsigned(c.Rectangles)) << c.Driver;
  }
}

TEST(FontLayout, TwentyOneLinesFitTheScreenHeight) {
  for (int driver : kDrivers) {
    Screen s(driver);
    LargeTextStyle(driver, HorizDir);
    EXPECT_LE(12 + 21 * TextHeight(" "), GetMaxY() + 1) << driver;
  }
}

TEST(FontLayout, TextHeightsKeepTheStylesInProportion) {
  for (int driver : kDrivers) {
    Screen s(driver);
    LargeTextStyle(driver, HorizDir);
    const int large = TextHeight(" ");
    SmallTextStyle(driver, HorizDir);
    const int small = TextHeight(" ");
    SmallTextStyle(driver, VertDir);
    const int vertical = TextHeight(" ");
    EXPECT_GE(large, 8) << driver;
    EXPECT_GE(small, 6) << driver;
    EXPECT_LE(small, large + 2) << driver;
    EXPECT_GE(vertical, 6) << driver;
  }
}

// The panel text is drawn vertically from x = -2, left justified: its ink must
// lie in the panel's columns 0 .. v.
TEST(FontLayout, VerticalPanelTextStaysInItsColumns) {
  for (int driver : kDrivers) {
    Screen s(driver);
    SmallTextStyle(driver, VertDir);
    const int v = TextHeight(" ");
    SetTextJustify(LeftText, CenterText);
    SetViewPort(20, 0, GetMaxX(), GetMaxY(), false);  // keep ink left of the panel visible
    MoveTo(-2, GetMaxY() / 2);
    OutText("X Intervals: 1.00; Y Intervals: 1.00 ()[]gjpqy");
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    EXPECT_GT(CountLit(), 100) << driver;
    EXPECT_EQ(CountPixels([&](int x, int, int c) { return c != 0 && (x < 20 || x > 20 + v); }), 0) << driver;
  }
}

// Ink columns of one character drawn alone at x = 100: first and last, relative to 100.
struct InkSpan {
  int First = 1 << 20, Last = -(1 << 20);
  bool Any() const { return Last >= First; }
};

InkSpan InkOf(unsigned char c) {
  ClearViewPort();
  OutTextXY(100, 100, std::string(1, char(c)));
  InkSpan span;
  CountPixels(
      [&](int x, int, int p) {
        if (p != 0) {
          span.First = std::min(span.First, x - 100);
          span.Last = std::max(span.Last, x - 100);
        }
        return false;
      },
      {50, 50, 200, 170});
  return span;
}

// Whatever two characters stand side by side, at least one empty column separates them.
TEST(FontLayout, AdjacentCharactersNeverTouch) {
  // The 8x8 font fills its cell with some symbols (*, box drawing) by design;
  // its letters, digits and punctuation keep the gap.
  const std::string common = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,:;()=+-/^!<>?'";
  const std::string symbols = "*\xAE\xAF\xF0\xE3";
  using Style = void (*)(int, int);
  for (int driver : kDrivers) {
    for (Style style : {Style(LargeTextStyle), Style(SmallTextStyle)}) {
      Screen s(driver);
      style(driver, HorizDir);
      const bool bitmap = s.platform().Graphics.Font == DefaultFont;
      const std::string chars = bitmap ? common : common + symbols;
      int worstRight = 1 << 20, worstLeft = 1 << 20;  // free columns after / before the ink
      char right = 0, left = 0;
      for (char ch : chars) {
        const auto c = static_cast<unsigned char>(ch);
        const InkSpan span = InkOf(c);
        ASSERT_TRUE(span.Any()) << int(c);
        if (TextCharWidth(c) - 1 - span.Last < worstRight) {
          worstRight = TextCharWidth(c) - 1 - span.Last;
          right = ch;
        }
        if (span.First < worstLeft) {
          worstLeft = span.First;
          left = ch;
        }
      }
      EXPECT_GE(worstRight + worstLeft, 1) << "driver " << driver << ": '" << right << "' then '" << left << "'";
    }
  }
}

}  // namespace

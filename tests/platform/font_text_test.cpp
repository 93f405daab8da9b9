// Drawing text: glyphs of every font, directions, justification, the pen and clipping.
#include <gtest/gtest.h>

#include <string>

#include "support/graph_test_util.h"
#include "core/graph_text.h"

namespace {

// The styles the program draws in, plus plain sizes of each font.
struct Style {
  const char* Name;
  int Font, CharSize;
  // Each axis has its own fraction, multiplier over divisor. "triplex VGA" asks for 6/13 of the
  // width and 1/2 of the height. Apply looks at MultX alone to tell whether a style has a user
  // size, so a style with one needs a nonzero MultX.
  int MultX, DivX, MultY, DivY;  // 0: no user size
};
constexpr Style kStyles[] = {
    {"bitmap 1", DefaultFont, 1, 0, 0, 0, 0},     {"bitmap 2", DefaultFont, 2, 0, 0, 0, 0},
    {"triplex 4", TriplexFont, 4, 0, 0, 0, 0},    {"triplex VGA", TriplexFont, 1, 6, 13, 1, 2},
    {"triplex EGA", TriplexFont, 1, 4, 9, 2, 5},  {"small 5", SmallFont, 5, 0, 0, 0, 0},
    {"small 4", SmallFont, 4, 0, 0, 0, 0},        {"small CGA vertical", SmallFont, 4, 2, 3, 1, 1},
};

// The user size has to come after SetTextStyle: choosing a style again brings back the size given
// there, as UserCharSizeSwitchesTheStrokedFontToUserScaling checks, so the reverse order would
// lose it.
void Apply(const Style& st, int direction) {
  SetTextStyle(st.Font, direction, st.CharSize);
  if (st.MultX != 0) SetUserCharSize(st.MultX, st.DivX, st.MultY, st.DivY);
}

// The string is 256 long with the zero character at index 0, so it has to stay a std::string; as a
// C string it would end at once. Where char is signed, codes from 128 up are negative in it.
std::string AllCharacters() {
  std::string s;
  for (int c = 0; c < 256; ++c) s += char(c);
  return s;
}

TEST(FontText, StringWidthIsTheSumOfItsCharactersInEveryStyle) {
  Screen s(VGA);
  const std::string all = AllCharacters();
  for (const Style& st : kStyles) {
    Apply(st, HorizDir);
    long sum = 0;
    for (char c : all) {
      // The cast keeps codes from 128 up positive; where char is signed, \xAE would otherwise be
      // passed as -82.
      EXPECT_EQ(TextWidth(std::string(1, c)), TextCharWidth(static_cast<unsigned char>(c)));
      sum += TextWidth(std::string(1, c));
    }
    EXPECT_EQ(TextWidth(all), sum) << st.Name;
    EXPECT_EQ(TextWidth(""), 0);
    Apply(st, VertDir);
    // TextWidth measures along the reading direction, so turning the text leaves the sum
    // unchanged.
    EXPECT_EQ(TextWidth(all), sum) << st.Name << " vertical";
  }
}

TEST(FontText, UserCharSizeSwitchesTheStrokedFontToUserScaling) {
  Screen s(VGA);
  SetTextStyle(TriplexFont, HorizDir, 1);
  const int size1 = TextWidth("Graph Options");
  SetUserCharSize(1, 1, 1, 1);
  const int own = TextWidth("Graph Options");
  const int ownHeight = TextHeight(" ");
  SetUserCharSize(2, 1, 3, 1);
  // The tolerance is one pixel for each of the 13 characters, since each advance may be rounded on
  // its own when scaled.
  EXPECT_NEAR(TextWidth("Graph Options"), 2 * own, 13);
  EXPECT_EQ(TextHeight(" "), 3 * ownHeight);
  SetTextStyle(TriplexFont, HorizDir, 4);  // size 4 is the font's own size
  EXPECT_EQ(TextWidth("Graph Options"), own);
  EXPECT_LT(size1, own);
  SetTextStyle(DefaultFont, HorizDir, 3);
  // Three characters of 8 pixels at size 3 give 3 * 8 * 3 = 72; the height is 8 * 3 = 24. The user
  // size set earlier no longer plays a part.
  EXPECT_EQ(TextWidth("abc"), 72);
  EXPECT_EQ(TextHeight("abc"), 24);
}

TEST(FontGlyphs, EveryBitmapCharacterButTheBlanksHasInk) {
  Screen s(VGA);
  SetTextStyle(DefaultFont, HorizDir, 1);
  for (int c = 0; c < 256; ++c) {
    ClearViewPort();
    OutTextXY(0, 0, std::string(1, char(c)));
    // The corners are inclusive, so this is the whole 8x8 cell. The larger square below must give
    // the same count, which shows that no ink spills to the right or downwards.
    const int lit = CountLit({0, 0, 7, 7});
    const bool blank = c == 0 || c == 32 || c == 255;
    EXPECT_EQ(lit == 0, blank) << c;
    EXPECT_EQ(CountLit({0, 0, 20, 20}), lit) << c;  // nothing outside the 8x8 cell
  }
}

// Every character but the blanks has ink in every font, the symbols the
// program shows (« » ≡ ■ π) and accented letters typed into the editor included.
TEST(FontGlyphs, EveryCharacterButTheBlanksDrawsInEveryFont) {
  for (const Style& st : kStyles) {
    Screen s(VGA);
    Apply(st, HorizDir);
    for (int c = 0; c < 256; ++c) {
      ClearViewPort();
      // Starting at (20, 20) leaves room for strokes that reach left of or above the starting
      // point; the counted square takes in that margin.
      OutTextXY(20, 20, std::string(1, char(c)));
      const bool blank = c == 0 || c == 32 || c == 255;
      EXPECT_EQ(CountLit({0, 0, 99, 99}) == 0, blank) << st.Name << " " << c;
    }
  }
}

// The literal is split after \xE3 because a hex escape takes in all hex digits that follow, and
// the A would become part of it.
TEST(FontGlyphs, GlyphsAreDistinct) {
  // Legibility at the least: the symbols and letters the program shows never share a picture.
  const std::string chars = "\xAE\xAF\xF0\xFE\xE3" "AHNMWVOQ0o8B3E";
  for (const Style& st : kStyles) {
    Screen s(VGA);
    Apply(st, HorizDir);
    // Pictures are compared within one style only. Each new one is checked against those before
    // it, so every pair is met once, and a character listed twice in chars would fail.
    std::vector<std::vector<int>> seen;
    for (char c : chars) {
      ClearViewPort();
      OutTextXY(0, 0, std::string(1, c));
      std::vector<int> picture;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) picture.push_back(GetPixel(x, y));
      for (const auto& other : seen) EXPECT_NE(picture, other) << st.Name << " " << int(static_cast<unsigned char>(c));
      seen.push_back(picture);
    }
  }
}

// The bitmap font turned a quarter counter-clockwise: pixel (u, v) of the
// horizontal text appears at (v, -u) from the vertical text's start.
TEST(FontText, VerticalTextRunsUpwardsRotatedCounterClockwise) {
  Screen s(VGA);
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(10, 10, "Fg1");
  SetTextStyle(DefaultFont, VertDir, 1);
  // With bottom justification the start pixel is (300, 400) itself and the text grows upwards from
  // it. The top-left pixel of the horizontal text is compared with (300, 400), and its
  // bottom-right one, u = 23 and v = 7, with (307, 377).
  SetTextJustify(LeftText, BottomText);
  OutTextXY(300, 400, "Fg1");
  int mismatches = 0, lit = 0;
  for (int v = 0; v < 8; ++v)
    for (int u = 0; u < 24; ++u) {
      lit += GetPixel(10 + u, 10 + v) != 0;
      mismatches += GetPixel(10 + u, 10 + v) != GetPixel(300 + v, 400 - u);
    }
  EXPECT_GT(lit, 20);
  EXPECT_EQ(mismatches, 0);
  // Both copies together account for all ink on the screen, so nothing was drawn outside the two
  // compared areas.
  EXPECT_EQ(CountLit(), 2 * lit);
}

TEST(FontText, StrokedVerticalTextRunsUpwardsFromThePen) {
  Screen s(VGA);
  SetTextStyle(TriplexFont, VertDir, 4);
  SetTextJustify(LeftText, BottomText);
  // For vertical text the width runs up the screen and the height runs to the right. The ink must
  // therefore stay in rows 400 - w + 1 to 400, and in columns from 300 to a quarter of h beyond
  // 300 + h.
  const int w = TextWidth("Kurvex"), h = TextHeight(" ");
  OutTextXY(300, 400, "Kurvex");
  EXPECT_GT(CountLit(), 50);
  EXPECT_EQ(CountPixels([&](int x, int y, int c) { return c != 0 && (y > 400 || y <= 400 - w || x < 300 || x > 300 + h + h / 4); }), 0);
  // The first letter sits at the bottom: drawing it alone gives the same lowest rows.
  const std::vector<uint8_t> whole = kurvex_test::TakeScreen().Pixels;
  // The picture of the whole word is already copied, so the screen can be cleared for the single
  // letter.
  ClearViewPort();
  OutTextXY(300, 400, "K");
  int differ = 0;
  for (int y = 400 - TextWidth("K") + 1; y <= 400; ++y)
    for (int x = 300; x < 300 + h; ++x) differ += (GetPixel(x, y) != 0) != (whole[size_t(y) * 640 + size_t(x)] != 0);
  EXPECT_EQ(differ, 0);
}

TEST(FontText, OutTextAdvancesThePenOnlyWhenLeftJustifiedHorizontal) {
  struct Case {
    int Direction, Horiz;
    bool Moves;
  };
  // The vertical case is left justified too, so it shows that direction alone is enough to keep
  // the pen still.
  const Case cases[] = {{HorizDir, LeftText, true}, {HorizDir, CenterText, false}, {HorizDir, RightText, false},
                        {VertDir, LeftText, false}};
  for (const Case& c : cases) {
    Screen s(VGA);
    SetTextStyle(TriplexFont, c.Direction, 2);
    SetTextJustify(c.Horiz, TopText);
    MoveTo(100, 200);
    OutText("Axis Info");
    EXPECT_EQ(GetX(), c.Moves ? 100 + TextWidth("Axis Info") : 100);
    EXPECT_EQ(GetY(), 200);
  }
}

TEST(FontText, JustificationMovesTheInkByTheTextMeasures) {
  struct Case {
    int Horiz, Vert;
    int Dx, Dy;  // shift of the ink against left/top, in halves of width/height
  };
  const Case cases[] = {{CenterText, TopText, -1, 0}, {RightText, TopText, -2, 0},
                        {LeftText, CenterText, 0, -1}, {LeftText, BottomText, 0, -2}};
  Screen s(VGA);
  SetTextStyle(DefaultFont, HorizDir, 2);
  const int w = TextWidth("Exit"), h = TextHeight("Exit");
  OutTextXY(300, 200, "Exit");
  // The reference is drawn before any SetTextJustify, with the left/top setting that a fresh
  // screen starts with.
  const std::vector<uint8_t> reference = kurvex_test::TakeScreen().Pixels;
  for (const Case& c : cases) {
    ClearViewPort();
    SetTextJustify(c.Horiz, c.Vert);
    OutTextXY(300, 200, "Exit");
    // At size 2 "Exit" is 4 * 16 = 64 wide and 16 high. Centring gives dx = -1 * 64 / 2 = -32,
    // right justification -64, and bottom justification dy = -16.
    const int dx = c.Dx * w / 2, dy = c.Dy * h / 2;
    int differ = 0;
    // The window is larger than the word, so blank surroundings are compared as well as ink.
    for (int y = 150; y < 250; ++y)
      for (int x = 200; x < 400; ++x)
        differ += (GetPixel(x + dx, y + dy) != 0) != (reference[size_t(y) * 640 + size_t(x)] != 0);
    EXPECT_EQ(differ, 0) << c.Horiz << "," << c.Vert;
  }
}

TEST(FontText, TextIsDrawnInTheColourInCopyModeAndClippedToTheViewport) {
  Screen s(VGA);
  SetFillStyle(SolidFill, 9);
  Bar(0, 0, 639, 479);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetWriteMode(XORPut);
  // Text and background share colour 9 on purpose: if the text followed the XOR mode, 9 xor 9
  // would leave a black block.
  SetColor(9);
  OutTextXY(0, 0, "\xDB");  // full block
  EXPECT_EQ(CountPixels([](int, int, int c) { return c != 9; }), 0);
  SetColor(4);
  SetViewPort(100, 100, 103, 103, true);
  // The two blocks cover local columns -2 to 13 and rows -2 to 5, more than the 4x4 viewport on
  // all sides, so exactly 16 pixels may change.
  OutTextXY(-2, -2, "\xDB\xDB");
  // GetPixel takes viewport coordinates and reads 0 outside a viewport, so the full screen is set
  // again before checking.
  SetViewPort(0, 0, 639, 479, true);
  EXPECT_EQ(CountPixels([](int, int, int c) { return c == 4; }), 16);
  EXPECT_EQ(GetPixel(100, 100), 4);
  EXPECT_EQ(GetPixel(99, 100), 9);
}

TEST(FontText, BitmapFontScalesByWholePixels) {
  Screen s(VGA);
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(0, 0, "Q");
  SetTextStyle(DefaultFont, HorizDir, 3);
  OutTextXY(100, 100, "Q");
  int differ = 0;
  // Each source pixel must become a 3x3 square: columns 106 to 108 of the large letter all map to
  // column 2 of the small one.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) differ += GetPixel(100 + x, 100 + y) != GetPixel(x / 3, y / 3);
  EXPECT_EQ(differ, 0);
}

}  // namespace

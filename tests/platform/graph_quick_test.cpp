// The quick paths of the graphics layer (rows and columns of lines, stepped
// slanted lines, spans, pattern rows, saved blocks) against the general
// per-pixel paths: each case is drawn both ways and every page compared.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/graph_test_util.h"

namespace {

using Pages = std::vector<std::vector<uint8_t>>;

// Every page after draw on a fresh screen of driver, the quick paths on or off.
Pages Drawn(int driver, bool quick, const std::function<void()>& draw) {
  Platform p;
  p.Graphics.QuickPaths = quick;
  ScopedPlatform bound(p);
  int lo = 0, hi = 0;
  GetModeRange(driver, lo, hi);
  InitGraph(driver, hi, "");
  draw();
  Pages pages;
  for (const PageBuffer& page : p.Graphics.Pages) pages.emplace_back(page.data(), page.data() + page.size());
  return pages;
}

// The first pixel where two sets of pages differ, as "page P (x, y): a vs b".
std::string FirstDifference(const Pages& a, const Pages& b) {
  if (a.size() != b.size()) return "page counts differ";
  for (size_t p = 0; p < a.size(); ++p) {
    for (size_t i = 0; i < a[p].size() && i < b[p].size(); ++i) {
      if (a[p][i] != b[p][i]) {
        return "page " + std::to_string(p) + " pixel " + std::to_string(i % MaxScreenWidth) + "," +
               std::to_string(i / MaxScreenWidth) + ": quick " + std::to_string(a[p][i]) + ", general " +
               std::to_string(b[p][i]);
      }
    }
  }
  return "";
}

void ExpectSameBothWays(const char* what, const std::function<void()>& draw) {
  for (int driver : {VGA, EGA, CGA}) {
    const Pages quick = Drawn(driver, true, draw);
    const Pages general = Drawn(driver, false, draw);
    int lit = 0;
    for (const auto& page : general)
      for (uint8_t c : page) lit += c != 0;
    EXPECT_GT(lit, 0) << what << ", driver " << driver << ": the case draws nothing";
    EXPECT_EQ(FirstDifference(quick, general), "") << what << ", driver " << driver;
  }
}

// Lines in both directions, solid and dashed, copy and XOR, in the whole
// screen and in a viewport whose edges cut them.
void LineSet(int style, int mode) {
  SetLineStyle(style, 0, NormWidth);
  SetWriteMode(mode);
  for (int clip = 0; clip < 2; ++clip) {
    if (clip == 1) SetViewPort(37, 23, 601, 187, true);  // fits the 200 rows of CGA too
    SetColor(9 + clip);
    for (int k = 0; k < 40; ++k) {
      const int a = k * 17 - 60, b = 700 - k * 23;
      Line(a, 5 + k * 9, b, 5 + k * 9);      // rows, either way
      Line(3 + k * 15, a, 3 + k * 15, b);    // columns, either way
      Line(a, b, b, a);                      // slanted, every octant over the set
      Line(k * 16, 10, 630 - k * 3, 190 + k);
      Line(320, 100, 320 + (k - 20) * 40, 100 + (k % 7 - 3) * 90);
    }
    Line(-100000, 50, 100000, 51);  // ends far off the screen
    Line(200, -100000, 201, 100000);
    Line(12, 12, 12, 12);           // a single point
    MoveTo(10, 300);
    LineTo(630, 20);
    LineRel(-300, 150);
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  }
}

TEST(GraphQuickPaths, LinesMatchTheGeneralPath) {
  ExpectSameBothWays("solid copy", [] { LineSet(SolidLn, CopyPut); });
  ExpectSameBothWays("solid XOR", [] { LineSet(SolidLn, XORPut); });
  ExpectSameBothWays("dashed copy", [] { LineSet(DashedLn, CopyPut); });
  ExpectSameBothWays("dashed XOR", [] { LineSet(DashedLn, XORPut); });
  ExpectSameBothWays("XOR drawn twice", [] {
    LineSet(SolidLn, CopyPut);
    LineSet(DashedLn, XORPut);
    LineSet(DashedLn, XORPut);
  });
}

TEST(GraphQuickPaths, BarsAndPatternFillsMatchRowByRow) {
  for (int pattern : {SolidFill, InterleaveFill, EmptyFill}) {
    ExpectSameBothWays("bars", [pattern] {
      SetFillStyle(SolidFill, 4);
      Bar(0, 0, GetMaxX(), GetMaxY());  // so that the empty fill shows
      SetFillStyle(pattern, 11);
      for (int k = 0; k < 30; ++k) Bar(k * 21 - 5, k * 7 + 1, k * 21 + (k % 9), k * 7 + 1 + k);  // odd starts and widths
      Bar(600, 190, 500, 120);  // corners either way round
      SetViewPort(101, 33, 433, 177, true);
      Bar(-50, -50, 1000, 1000);  // clipped at every viewport edge
      SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
      Bar3D(300, 20, 380, 60, 0, false);
    });
  }
}

TEST(GraphQuickPaths, PolygonsMatchTheGeneralPath) {
  for (int pattern : {SolidFill, InterleaveFill}) {
    ExpectSameBothWays("polygons", [pattern] {
      SetFillStyle(pattern, 13);
      SetColor(14);
      for (int k = 0; k < 25; ++k) {
        const int x = k * 25, y = (k * 37) % 180;
        const int cell[] = {x, y, x + 20 + k, y + 3, x + 31, y + 17 + k % 5, x - 4, y + 12};
        FillPoly(4, cell);
      }
      const int concave[] = {50, 150, 250, 20, 200, 190, 120, 90, 60, 199};
      FillPoly(5, concave);
      int star[2 * 24];  // more corners than are kept on the stack
      for (int i = 0; i < 24; ++i) {
        star[2 * i] = 450 + (i % 2 == 0 ? 150 : 60) * (i % 4 < 2 ? 1 : -1) * (i % 3 == 0 ? 1 : 0) + i * 3;
        star[2 * i + 1] = 100 + ((i * 53) % 170) - 85;
      }
      FillPoly(24, star);
      SetViewPort(300, 40, 520, 160, true);
      const int across[] = {-30, -30, 400, 10, 150, 300};
      FillPoly(3, across);
      SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    });
  }
}

TEST(GraphQuickPaths, SavedBlocksMatchInEveryWriteMode) {
  for (int op : {CopyPut, XORPut, 2, 3, 4}) {
    ExpectSameBothWays("blocks", [op] {
      SetFillStyle(InterleaveFill, 6);
      Bar(0, 0, 300, 150);
      SetColor(15);
      for (int k = 0; k < 20; ++k) Line(k * 30, 0, 600 - k * 20, 190);
      std::vector<uint8_t> block(ImageSize(-20, -10, 130, 90));
      GetImage(-20, -10, 130, 90, block.data());  // partly off the screen: read as 0
      PutImage(400, 100, block.data(), op);
      PutImage(600, 150, block.data(), op);  // partly off the screen
      PutImage(-70, -40, block.data(), op);
      SetViewPort(100, 20, 350, 170, true);
      PutImage(200, 60, block.data(), op);  // cut by the viewport
      GetImage(150, 100, 200, 140, block.data());
      SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
      PutImage(10, 160, block.data(), op);
    });
  }
}

TEST(GraphQuickPaths, StrokedTextMatchesTheGeneralPath) {
  ExpectSameBothWays("text", [] {
    SetColor(12);
    for (int font : {DefaultFont, TriplexFont, SmallFont}) {
      for (int size : {1, 3, 5}) {
        SetTextStyle(font, HorizDir, size);
        OutTextXY(5 + size * 40, 10 + font * 60 + size * 8, "Kurvex ~ Y=SIN(X)");
      }
    }
    SetTextStyle(TriplexFont, VertDir, 4);
    OutTextXY(600, 20, "Vertical");
  });
}

// Every character in the program's own styles and the stock sizes, both
// directions, drawn again elsewhere (from the runs kept the first time) and
// cut by the viewport's and the screen's edges on every side.
TEST(GraphQuickPaths, GlyphRunsMatchTheStrokesWhereverTheyAreClipped) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  ExpectSameBothWays("every glyph", [&all] {
    struct Style {
      int Font, Size, MultX, DivX, MultY, DivY;
    };
    const Style styles[] = {{TriplexFont, UserCharSize, 6, 13, 1, 2}, {TriplexFont, UserCharSize, 4, 9, 2, 5},
                            {SmallFont, 5, 0, 0, 0, 0},               {SmallFont, UserCharSize, 2, 3, 1, 1},
                            {DefaultFont, 1, 0, 0, 0, 0},             {TriplexFont, 10, 0, 0, 0, 0},
                            {DefaultFont, 3, 0, 0, 0, 0}};
    int k = 0;
    for (const Style& st : styles) {
      for (int direction : {HorizDir, VertDir}) {
        SetTextStyle(st.Font, direction, st.Size == UserCharSize ? 1 : st.Size);
        if (st.Size == UserCharSize) SetUserCharSize(st.MultX, st.DivX, st.MultY, st.DivY);
        SetColor(1 + k % 15);
        ++k;
        for (int pass = 0; pass < 2; ++pass) {
          SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
          const int x = direction == HorizDir ? -7 - 90 * pass : 20 + 61 * k;
          const int y = direction == HorizDir ? 3 + 13 * k + 5 * pass : GetMaxY() + 9 - 40 * pass;
          OutTextXY(x, y, all);
          SetViewPort(23, 17, 301, 151, true);  // cuts glyphs through their middles
          OutTextXY(x / 3 - 5 * pass, y / 2 - 3, all);
          SetViewPort(0, 0, GetMaxX(), GetMaxY(), false);
          OutTextXY(GetMaxX() - 40 - 7 * pass, 2 * y / 3, all);  // runs off the screen's edge
        }
      }
    }
  });
}

// Many random shapes of every kind and style, so that no combination is left out.
TEST(GraphQuickPaths, RandomDrawingsMatchTheGeneralPath) {
  ExpectSameBothWays("random drawings", [] {
    uint32_t seed = 2024;
    const auto next = [&seed](int n) {
      seed = seed * 1103515245u + 12345u;
      return int((seed >> 8) % uint32_t(n));
    };
    for (int k = 0; k < 400; ++k) {
      SetColor(next(16));
      SetLineStyle(next(2) == 0 ? SolidLn : DashedLn, 0, NormWidth);
      SetWriteMode(next(2));
      SetFillStyle(next(3) == 0 ? InterleaveFill : SolidFill, next(16));
      if (next(10) == 0) {
        const int x = next(600), y = next(400);
        SetViewPort(x, y, x + next(640 - x), y + next(480 - y), next(4) != 0);
      }
      const int x1 = next(900) - 130, y1 = next(700) - 110, x2 = next(900) - 130, y2 = next(700) - 110;
      switch (next(4)) {
        case 0: Line(x1, y1, x2, y2); break;
        case 1: Line(x1, y1, x2, y1); break;
        case 2: Bar(x1, y1, x2, y2); break;
        default: {
          const int tri[] = {x1, y1, x2, y2, (x1 + x2) / 2 + next(80) - 40, y1 + next(90) - 45};
          FillPoly(3, tri);
        }
      }
    }
  });
}

}  // namespace

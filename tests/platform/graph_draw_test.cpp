// Lines, clipping, fills and saved blocks of the graphics layer, read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/graph_test_util.h"

namespace {

// Lines crossing each screen edge: pixels appear up to the edge and nowhere else,
// and the count equals the on-screen part of the line.
TEST(GraphClip, LinesStopAtEveryScreenEdge) {
  struct Case {
    int X1, Y1, X2, Y2;
    int Expected;  // pixels on screen
  };
  // The expected counts include both ends of the visible part: the first line keeps columns 0 to
  // 20, which is 21 pixels, and the second keeps 600 to 639, which is 40.
  const Case cases[] = {
      {-50, 10, 20, 10, 21},      // left edge
      {600, 20, 700, 20, 40},     // right edge
      {30, -40, 30, 9, 10},       // top edge
      {40, 470, 40, 900, 10},     // bottom edge
      {-100000, 5, 100000, 5, 640},  // far off on both sides
  };
  for (const Case& c : cases) {
    // A fresh screen for each case keeps earlier lines out of CountLit.
    Screen s(VGA);
    Line(c.X1, c.Y1, c.X2, c.Y2);
    EXPECT_EQ(CountLit(), c.Expected) << c.X1 << "," << c.Y1;
  }
}

// Coordinates at the ends of the integer range neither overflow nor hang:
// what lies on screen is drawn, nothing else.
TEST(GraphClip, ExtremeCoordinatesAreClippedSafely) {
  // The distance between these ends is 2^32 - 1, which does not fit in an int, and adding the
  // viewport's origin of 10 to kMax does not fit either. Clipping has to work in a wider type or
  // limit the values first.
  constexpr int kMin = INT32_MIN, kMax = INT32_MAX;
  Screen s(VGA);
  // The viewport leaves a border of 10 pixels around it, where a pixel that escaped clipping would
  // be seen.
  SetViewPort(10, 10, 629, 469, true);
  Line(kMin, kMin, kMax, kMax);
  Line(kMax, 5, kMin, 5);
  MoveTo(kMax, kMax);
  // The pen already stands at kMax, so the end of this relative line lies beyond the integer
  // range.
  LineRel(kMax, kMax);
  LineTo(kMin, kMin);
  SetFillStyle(SolidFill, 2);
  const int poly[] = {kMin, kMin, kMax, 200, 0, kMax};
  FillPoly(3, poly);
  SetFillStyle(SolidFill, 3);
  // Local row 100 is screen row 110. The bar comes after the polygon, so its colour 3 replaces the
  // fill there.
  Bar(kMin, 100, kMax, 100);
  OutTextXY(kMax, kMax, "Exit");
  OutTextXY(kMin, 50, "Exit");
  std::vector<uint8_t> block(ImageSize(0, 0, 3, 3));
  GetImage(kMax - 1, kMin, kMax - 1, kMin, block.data());
  PutImage(kMax, kMax, block.data(), CopyPut);
  SetViewPort(0, 0, 639, 479, true);
  EXPECT_EQ(CountPixels([](int x, int y, int c) { return c != 0 && (x < 10 || x > 629 || y < 10 || y > 469); }), 0);
  EXPECT_EQ(GetPixel(10, 110), 3);  // the bar across the whole range
  EXPECT_EQ(GetPixel(629, 110), 3);
  // This is local (0, 99). At that row the triangle's left side is near x = -2^30 and its right
  // side near kMax, so the fill spans the whole viewport.
  EXPECT_EQ(GetPixel(10, 109), 2);  // inside the huge triangle
}

TEST(GraphClip, ViewportShiftsCoordinatesAndClipsEveryEdge) {
  Screen s(VGA);
  SetViewPort(100, 50, 199, 149, true);
  SetColor(4);
  Line(-10, 20, 200, 20);   // crosses left and right
  Line(30, -10, 30, 300);   // crosses top and bottom
  // These two points lie one column outside the viewport on either side, at screen columns 99 and
  // 200. Either would raise the count below if it were drawn.
  PutPixel(-1, 0, 4);
  PutPixel(100, 0, 4);
  SetViewPort(0, 0, 639, 479, true);
  // Each line keeps 100 pixels of the 100x100 viewport, and the crossing at local (30, 20) is
  // counted once.
  EXPECT_EQ(CountLit(), 100 + 100 - 1);
  EXPECT_EQ(GetPixel(100, 70), 4);
  EXPECT_EQ(GetPixel(199, 70), 4);
  EXPECT_EQ(GetPixel(99, 70), 0);
  EXPECT_EQ(GetPixel(200, 70), 0);
  EXPECT_EQ(GetPixel(130, 50), 4);
  EXPECT_EQ(GetPixel(130, 149), 4);
  EXPECT_EQ(GetPixel(130, 49), 0);
  EXPECT_EQ(GetPixel(130, 150), 0);
}

TEST(GraphClip, ViewportWithoutClippingOnlyShifts) {
  Screen s(VGA);
  SetViewPort(100, 50, 199, 149, false);
  Line(-10, 0, 200, 0);
  SetViewPort(0, 0, 639, 479, true);
  // Local columns -10 to 200 become screen columns 90 to 300, which is 211 pixels, on both sides
  // of the viewport.
  EXPECT_EQ(CountLit(), 211);
  EXPECT_EQ(GetPixel(90, 50), 15);
}

TEST(GraphClip, GetPixelOutsideScreenOrViewportReadsZero) {
  Screen s(VGA);
  SetFillStyle(SolidFill, 7);
  Bar(0, 0, 639, 479);
  EXPECT_EQ(GetPixel(-1, 0), 0);
  EXPECT_EQ(GetPixel(640, 0), 0);
  EXPECT_EQ(GetPixel(0, 480), 0);
  SetViewPort(10, 10, 20, 20, true);
  // Local (0, 0) is screen (10, 10). The viewport is 11 columns wide, so local column 11 already
  // reads 0 although the screen holds 7 there.
  EXPECT_EQ(GetPixel(0, 0), 7);
  EXPECT_EQ(GetPixel(11, 0), 0);
  EXPECT_EQ(GetPixel(-1, 0), 0);
}

TEST(GraphLines, XorDrawnTwiceRestoresEveryPixel) {
  Screen s(VGA);
  // The pattern gives a background of both 0 and 9, so XOR is tried on lit and unlit pixels.
  SetFillStyle(InterleaveFill, 9);
  Bar(0, 0, 300, 300);
  const kurvex_test::Snapshot before = kurvex_test::TakeScreen();
  SetWriteMode(XORPut);
  SetColor(12);
  // Both passes must draw the same lines from the same pen position. A pixel shared by two lines
  // is toggled twice in each pass, so it still ends up toggled an even number of times.
  for (int pass = 0; pass < 2; ++pass) {
    Line(5, 5, 290, 170);
    MoveTo(300, 0);
    LineTo(0, 300);
    LineRel(150, -20);
  }
  EXPECT_EQ(kurvex_test::CountDifferences(before, kurvex_test::TakeScreen()), 0);
}

TEST(GraphLines, XorOnceInvertsAgainstTheColour) {
  Screen s(VGA);
  PutPixel(10, 10, 3);
  SetWriteMode(XORPut);
  SetColor(5);
  Line(10, 10, 12, 10);
  // 3 xor 5 is 6; the black neighbour becomes 0 xor 5 = 5.
  EXPECT_EQ(GetPixel(10, 10), 3 ^ 5);
  EXPECT_EQ(GetPixel(11, 10), 5);
}

TEST(GraphLines, WriteModeLeavesPixelsBarsAndOutlinesInCopyMode) {
  Screen s(VGA);
  SetFillStyle(SolidFill, 6);
  Bar(0, 0, 20, 20);
  SetWriteMode(XORPut);
  // The colour equals that of the bar beneath, so a point or outline drawn with XOR would turn to
  // 0 instead of staying 6.
  SetColor(6);
  PutPixel(1, 1, 6);
  Rectangle(0, 0, 20, 20);
  Bar(30, 0, 40, 10);
  EXPECT_EQ(GetPixel(1, 1), 6);
  EXPECT_EQ(GetPixel(0, 0), 6);
  EXPECT_EQ(GetPixel(35, 5), 6);
}

TEST(GraphLines, PenMovesWithLineToAndLineRelButNotLine) {
  Screen s(VGA);
  MoveTo(10, 20);
  Line(0, 0, 100, 100);
  EXPECT_EQ(GetX(), 10);
  EXPECT_EQ(GetY(), 20);
  LineTo(50, 60);
  EXPECT_EQ(GetX(), 50);
  EXPECT_EQ(GetY(), 60);
  LineRel(-5, 7);
  EXPECT_EQ(GetX(), 45);
  EXPECT_EQ(GetY(), 67);
  EXPECT_EQ(GetPixel(45, 67), 15);
  // (30, 40) is the midpoint between (10, 20) and (50, 60), so LineTo started at the pen and not
  // at the end of the Line before it.
  EXPECT_EQ(GetPixel(30, 40), 15);
  MoveRel(3, -4);
  EXPECT_EQ(GetX(), 48);
  EXPECT_EQ(GetY(), 63);
}

TEST(GraphLines, BresenhamReachesBothEndsWithOnePixelPerMajorStep) {
  struct Case {
    int X1, Y1, X2, Y2;
  };
  const Case cases[] = {{0, 0, 100, 37}, {100, 37, 0, 0}, {5, 90, 40, 2}, {7, 7, 7, 7}, {3, 60, 3, 10}};
  for (const Case& c : cases) {
    Screen s(VGA);
    Line(c.X1, c.Y1, c.X2, c.Y2);
    // The longer axis decides the count: from (5, 90) to (40, 2) the distances are 35 and 88, so
    // 89 pixels. For the single point both are 0, which leaves one pixel.
    const int major = std::max(std::abs(c.X2 - c.X1), std::abs(c.Y2 - c.Y1));
    EXPECT_EQ(CountLit(), major + 1);
    EXPECT_EQ(GetPixel(c.X1, c.Y1), 15);
    EXPECT_EQ(GetPixel(c.X2, c.Y2), 15);
  }
}

TEST(GraphLines, DashedPatternRepeatsFiveOnThreeOffAlongTheLine) {
  Screen s(VGA);
  SetLineStyle(DashedLn, 0, NormWidth);
  Line(0, 10, 63, 10);
  // The pattern starts afresh with each line, so the gaps here are counted from y = 20 and not
  // from the screen's edge.
  Line(0, 20, 0, 35);
  for (int x = 0; x < 64; ++x) EXPECT_EQ(GetPixel(x, 10) != 0, x % 8 < 5) << x;
  for (int y = 20; y <= 35; ++y) EXPECT_EQ(GetPixel(0, y) != 0, (y - 20) % 8 < 5) << y;
  SetLineStyle(SolidLn, 0, NormWidth);
  Line(0, 40, 63, 40);
  EXPECT_EQ(CountPixels([](int, int y, int c) { return y == 40 && c != 0; }), 64);
}

TEST(GraphFills, BarFillsWithoutOutlineAndBar3DAddsIt) {
  Screen s(VGA);
  SetColor(2);
  SetFillStyle(SolidFill, 4);
  // Both corners belong to the bar: 10 columns by 5 rows make 50 pixels.
  Bar(10, 10, 19, 14);
  EXPECT_EQ(CountPixels([](int, int, int c) { return c == 4; }), 50);
  EXPECT_EQ(CountPixels([](int, int, int c) { return c == 2; }), 0);
  Bar3D(30, 10, 39, 14, 0, false);
  EXPECT_EQ(GetPixel(30, 10), 2);
  EXPECT_EQ(GetPixel(39, 14), 2);
  EXPECT_EQ(GetPixel(35, 12), 4);
  // With depth 0 the outline is a plain rectangle: 10 pixels along the top and the bottom, and 3
  // more on each side between them.
  EXPECT_EQ(CountPixels([](int x, int, int c) { return x >= 30 && c == 2; }), 2 * 10 + 2 * 3);
}

TEST(GraphFills, BarAcceptsCornersInAnyOrderAndEmptyFillClears) {
  Screen s(VGA);
  SetFillStyle(SolidFill, 3);
  Bar(19, 14, 10, 10);
  EXPECT_EQ(CountLit(), 50);
  SetFillStyle(EmptyFill, 3);
  Bar(0, 0, 15, 15);
  // The cleared square overlaps the bar in columns 10 to 15 and rows 10 to 14, so 6 * 5 pixels go
  // out and 20 remain.
  EXPECT_EQ(CountLit(), 50 - 6 * 5);
}

TEST(GraphFills, InterleavePatternIsAlignedToTheScreen) {
  Screen s(VGA);
  // The origin (3, 5) is a multiple of neither the pattern's 8 columns nor its 2 rows, so a
  // pattern counted from the viewport would come out shifted.
  SetViewPort(3, 5, 639, 479, true);
  SetFillStyle(InterleaveFill, 6);
  Bar(0, 0, 20, 20);
  SetViewPort(0, 0, 639, 479, true);
  for (int y = 5; y <= 25; ++y) {
    for (int x = 3; x <= 23; ++x) {
      // The highest bit is the leftmost of eight columns. On an even row 0xCC is 11001100, so
      // column 3 is off and column 4 is on; odd rows use the opposite bits.
      const int bit = ((y % 2 == 0 ? 0xCC : 0x33) >> (7 - x % 8)) & 1;
      ASSERT_EQ(GetPixel(x, y), bit ? 6 : 0) << x << "," << y;
    }
  }
}

TEST(GraphFills, FillPolyFillsInsideWithPatternAndOutlinesInColour) {
  Screen s(VGA);
  SetColor(14);
  SetFillStyle(InterleaveFill, 1);
  const int square[] = {10, 10, 50, 10, 50, 50, 10, 50};
  FillPoly(4, square);
  for (int x = 10; x <= 50; ++x) {
    EXPECT_EQ(GetPixel(x, 10), 14);
    EXPECT_EQ(GetPixel(x, 50), 14);
  }
  int patterned = 0, holes = 0;
  // The loop stays inside the outline, rows and columns 11 to 49, which gives the 39 * 39 pixels
  // expected below.
  for (int y = 11; y < 50; ++y)
    for (int x = 11; x < 50; ++x) {
      const int bit = ((y % 2 == 0 ? 0xCC : 0x33) >> (7 - x % 8)) & 1;
      patterned += GetPixel(x, y) == (bit ? 1 : 0);
      holes += GetPixel(x, y) == 0;
    }
  EXPECT_EQ(patterned, 39 * 39);
  EXPECT_GT(holes, 0);
  EXPECT_EQ(GetPixel(9, 30), 0);
  EXPECT_EQ(GetPixel(51, 30), 0);
}

TEST(GraphFills, FillPolyIsEvenOddAndClipped) {
  Screen s(VGA);
  SetFillStyle(SolidFill, 2);
  SetColor(2);
  // A five-pointed star: its centre is crossed twice and stays empty.
  const int star[] = {100, 10, 130, 100, 50, 45, 150, 45, 70, 100};
  // On row 60 the sides cross near x = 72, 83, 117 and 128. The point at x = 100 has two crossings
  // to its left, so it is outside by the even-odd rule. On row 30 the crossings are near 93 and
  // 107, so x = 100 is inside.
  FillPoly(5, star);
  EXPECT_EQ(GetPixel(100, 60), 0);
  EXPECT_EQ(GetPixel(100, 30), 2);
  Screen t(VGA);
  SetFillStyle(SolidFill, 2);
  // All four sides lie off the screen, so the lit pixels are fill and not outline.
  const int big[] = {-1000, -1000, 2000, -1000, 2000, 2000, -1000, 2000};
  FillPoly(4, big);
  EXPECT_EQ(CountLit(), 640 * 480);
}

TEST(GraphFills, OnePointPolygonSetsOneDot) {
  Screen s(VGA);
  SetColor(9);
  const int dot[] = {33, 44};
  FillPoly(1, dot);
  EXPECT_EQ(CountLit(), 1);
  EXPECT_EQ(GetPixel(33, 44), 9);
}

TEST(GraphViewport, ClearViewPortFillsOnlyTheViewportAndHomesThePen) {
  Screen s(VGA);
  SetFillStyle(SolidFill, 5);
  Bar(0, 0, 639, 479);
  SetViewPort(10, 20, 29, 39, true);
  MoveTo(5, 5);
  ClearViewPort();
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  SetViewPort(0, 0, 639, 479, true);
  // The viewport is 20x20, so 400 pixels are cleared and the rest keep colour 5.
  EXPECT_EQ(CountLit(), 640 * 480 - 400);
  EXPECT_EQ(GetPixel(10, 20), 0);
  EXPECT_EQ(GetPixel(9, 20), 5);
}

// A block saved and put back restores exactly its pixels, also where it lies off screen.
TEST(GraphImages, SavedBlockPutBackRestoresExactlyItsPixels) {
  struct Case {
    int X1, Y1, X2, Y2;
  };
  // The blocks lie inside the screen, over its top left corner, over its bottom right corner, and
  // on a single pixel.
  const Case cases[] = {{100, 100, 180, 150}, {-20, -10, 30, 40}, {600, 440, 700, 520}, {5, 5, 5, 5}};
  for (const Case& c : cases) {
    Screen s(VGA);
    for (int i = 0; i < 640; i += 3) {
      SetColor(1 + i % 15);
      Line(i, 0, 639 - i, 479);
    }
    const kurvex_test::Snapshot before = kurvex_test::TakeScreen();
    std::vector<uint8_t> block(ImageSize(c.X1, c.Y1, c.X2, c.Y2));
    // A block takes 4 bytes ahead of its pixels and one byte for each pixel: the first case needs
    // 4 + 81 * 51 = 4135. The check is an ASSERT because GetImage writes into this buffer next.
    ASSERT_EQ(block.size(), 4u + size_t(c.X2 - c.X1 + 1) * size_t(c.Y2 - c.Y1 + 1));
    GetImage(c.X1, c.Y1, c.X2, c.Y2, block.data());
    // The area is wiped after saving, so the match below can come only from PutImage.
    SetFillStyle(SolidFill, 0);
    Bar(c.X1, c.Y1, c.X2, c.Y2);
    PutImage(c.X1, c.Y1, block.data(), CopyPut);
    EXPECT_EQ(kurvex_test::CountDifferences(before, kurvex_test::TakeScreen()), 0) << c.X1 << "," << c.Y1;
  }
}

TEST(GraphImages, OffScreenPartIsStoredAsZeroAndNeverWritten) {
  Screen s(VGA);
  SetFillStyle(SolidFill, 7);
  Bar(0, 0, 639, 479);
  std::vector<uint8_t> block(ImageSize(-2, 0, 1, 0));
  GetImage(-2, 0, 1, 0, block.data());
  // The pixels start at index 4. The first two stand for columns -2 and -1, the next two for
  // columns 0 and 1.
  EXPECT_EQ(block[4], 0);
  EXPECT_EQ(block[5], 0);
  EXPECT_EQ(block[6], 7);
  EXPECT_EQ(block[7], 7);
  PutImage(637, 10, block.data(), CopyPut);  // two pixels land off the right edge
  // The block covers columns 637 to 640: the stored zeros go to 637 and 638, and the first 7 to
  // 639.
  EXPECT_EQ(GetPixel(637, 10), 0);
  EXPECT_EQ(GetPixel(638, 10), 0);
  EXPECT_EQ(GetPixel(639, 10), 7);
  EXPECT_EQ(GetPixel(0, 11), 7);
}

TEST(GraphImages, XorPutTwiceRestoresAndPutImageHonoursTheViewport) {
  Screen s(VGA);
  SetColor(3);
  Line(0, 0, 30, 30);
  std::vector<uint8_t> block(ImageSize(0, 0, 30, 30));
  GetImage(0, 0, 30, 30, block.data());
  // The saved diagonal is shifted by 10 columns. At (20, 10) the block's 3 meets a black pixel; at
  // (10, 10) the block's 0 meets the line.
  PutImage(10, 0, block.data(), XORPut);
  EXPECT_EQ(GetPixel(20, 10), 3);  // 0 xor 3
  EXPECT_EQ(GetPixel(10, 10), 3);  // 3 xor 0
  PutImage(10, 0, block.data(), XORPut);
  EXPECT_EQ(GetPixel(20, 10), 0);
  PutImage(0, 0, block.data(), XORPut);
  EXPECT_EQ(GetPixel(10, 10), 0);  // 3 xor 3
  PutImage(0, 0, block.data(), XORPut);
  EXPECT_EQ(GetPixel(10, 10), 3);
  SetViewPort(200, 200, 210, 210, true);
  PutImage(0, 0, block.data(), CopyPut);
  SetViewPort(0, 0, 639, 479, true);
  EXPECT_EQ(GetPixel(205, 205), 3);
  // Block pixel (11, 11) is part of the diagonal and would land here if the 11x11 viewport did not
  // cut it off.
  EXPECT_EQ(GetPixel(211, 211), 0);
}

}  // namespace

// Modes, colours and pages of the graphics layer.
#include <gtest/gtest.h>

#include <vector>

#include "support/graph_test_util.h"

namespace {

TEST(GraphModes, EachDriverStartsItsHighestMode) {
  struct Case {
    int Driver, HiMode, MaxX, MaxY, MaxColor;
    const char* Name;
  };
  const Case cases[] = {{VGA, 2, 639, 479, 15, "EGAVGA"}, {EGA, 1, 639, 349, 15, "EGAVGA"}, {CGA, 4, 639, 199, 1, "CGA"}};
  for (const Case& c : cases) {
    // The starting values lie outside any expected range, so an output that GetModeRange left
    // unset would fail.
    int lo = -9, hi = -9;
    GetModeRange(c.Driver, lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, c.HiMode);
    Screen s(c.Driver);
    EXPECT_EQ(s.Driver(), c.Driver);
    EXPECT_EQ(GetMaxX(), c.MaxX);
    EXPECT_EQ(GetMaxY(), c.MaxY);
    EXPECT_EQ(GetMaxColor(), c.MaxColor);
    EXPECT_EQ(GetDriverName(), c.Name);
    // Drawing starts in the highest colour of the mode: 15 on VGA and EGA, 1 on CGA.
    EXPECT_EQ(GetColor(), c.MaxColor);
    const ScreenInfo info = GetScreenInfo();
    EXPECT_TRUE(info.Started);
    EXPECT_EQ(info.Width, 640);
    EXPECT_EQ(info.Height, c.MaxY + 1);
  }
}

TEST(GraphModes, DetectionReportsVgaHighMode) {
  // The platform is bound by hand because detection has to run before any screen is started.
  Platform p;
  ScopedPlatform bind(p);
  int d = -1, m = -1;
  DetectGraph(d, m);
  EXPECT_EQ(d, VGA);
  EXPECT_EQ(m, 2);
  int driver = DetectDriverCode, mode = 0;
  // InitGraph takes the driver by reference and replaces the detection code with the driver it
  // chose. The mode passed in is 0, yet the 480 rows show that the highest mode was started.
  InitGraph(driver, mode, "");
  EXPECT_EQ(driver, VGA);
  EXPECT_EQ(GetMaxY(), 479);
}

TEST(GraphModes, UnknownDriverIsRefusedWithNegativeCode) {
  Platform p;
  ScopedPlatform bind(p);
  int driver = 2, mode = 0;
  InitGraph(driver, mode, "");
  // The error comes back in two ways: in the driver variable, which is overwritten, and through
  // GraphResult.
  EXPECT_LT(driver, 0);
  EXPECT_FALSE(GetScreenInfo().Started);
  EXPECT_LT(GraphResult(), 0);
}

TEST(GraphModes, DrawingWithoutAStartedScreenIsHarmless) {
  Platform p;
  ScopedPlatform bind(p);
  const int pts[] = {0, 0, 10, 0, 5, 5};
  // The same calls run twice, before any InitGraph and again after CloseGraph, since both states
  // have no started screen.
  auto drawAll = [&] {
    Line(0, 0, 10, 10);
    LineTo(5, 5);
    PutPixel(1, 1, 1);
    Bar(0, 0, 5, 5);
    Rectangle(0, 0, 5, 5);
    FillPoly(3, pts);
    DrawPoly(3, pts);
    OutTextXY(0, 0, "A");
    ClearViewPort();
    // The buffer is larger than the 2x2 GetImage below needs, which is 4 + 4 = 8 bytes.
    uint8_t block[64] = {2, 0, 2, 0};
    PutImage(0, 0, block, CopyPut);
    GetImage(0, 0, 1, 1, block);
    EXPECT_EQ(block[4], 0);
    EXPECT_EQ(GetPixel(1, 1), 0);
  };
  drawAll();
  int d = VGA, m = 2;
  InitGraph(d, m, "");
  CloseGraph();
  EXPECT_FALSE(GetScreenInfo().Started);
  drawAll();
}

TEST(GraphModes, InitGraphClearsPagesAndResetsState) {
  Screen s(EGA);
  // EGA is used because it has a second page, so clearing can be checked on both. Each setting
  // below is moved away from its starting value, otherwise its reset would not show.
  SetActivePage(1);
  PutPixel(5, 5, 3);
  SetActivePage(0);
  PutPixel(7, 7, 4);
  SetViewPort(10, 10, 20, 20, false);
  SetColor(2);
  SetBkColor(6);
  SetWriteMode(XORPut);
  SetLineStyle(DashedLn, 0, NormWidth);
  SetFillStyle(InterleaveFill, 3);
  SetTextStyle(TriplexFont, VertDir, 3);
  SetTextJustify(CenterText, CenterText);
  MoveTo(3, 4);
  int d = EGA, m = 1;
  // The screen is started again without CloseGraph, so the reset has to come from InitGraph
  // itself.
  InitGraph(d, m, "");
  EXPECT_EQ(GetPixel(7, 7), 0);
  SetActivePage(1);
  EXPECT_EQ(GetPixel(5, 5), 0);
  SetActivePage(0);
  // These fields are read straight from the bound platform, the same object that InitGraph has
  // just reset.
  const GraphicsState& g = s.platform().Graphics;
  EXPECT_EQ(g.ViewLeft, 0);
  EXPECT_EQ(g.ViewRight, 639);
  EXPECT_EQ(g.ViewBottom, 349);
  EXPECT_TRUE(g.Clip);
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(GetBkColor(), 0);
  EXPECT_EQ(g.WriteMode, CopyPut);
  EXPECT_EQ(g.LineStyle, SolidLn);
  EXPECT_EQ(g.FillPattern, SolidFill);
  EXPECT_EQ(g.FillColor, 15);
  EXPECT_EQ(g.Font, DefaultFont);
  EXPECT_EQ(g.Direction, HorizDir);
  EXPECT_EQ(g.CharSize, 1);
  EXPECT_EQ(g.JustifyH, LeftText);
  EXPECT_EQ(g.JustifyV, TopText);
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  EXPECT_EQ(GetActivePage(), 0);
}

TEST(GraphColours, CgaStoresOneForEveryNonZeroColourAndShowsZeroInBackground) {
  Screen s(CGA);
  for (int c = 0; c < 16; ++c) PutPixel(c, 0, c);
  for (int c = 0; c < 16; ++c) EXPECT_EQ(GetPixel(c, 0), c == 0 ? 0 : 1) << c;
  SetBkColor(1);
  std::vector<uint32_t> rgb(640 * 200);
  FrameToRGB(VisibleFrame(), rgb.data());
  // Index 0 is shown in the background colour, while any stored 1 is shown as palette entry 15 and
  // not as entry 1.
  EXPECT_EQ(rgb[0], PaletteRGB(1));
  for (int c = 1; c < 16; ++c) EXPECT_EQ(rgb[size_t(c)], PaletteRGB(15)) << c;
  EXPECT_EQ(rgb[640 * 100], PaletteRGB(1));
}

TEST(GraphColours, BackgroundRecoloursIndexZeroEverywhereButPixelsKeepIt) {
  Screen s(VGA);
  PutPixel(10, 10, 4);
  SetBkColor(1);
  EXPECT_EQ(GetBkColor(), 1);
  // GetPixel returns the stored index, which the background does not change; the new colour
  // appears when FrameToRGB turns indices into RGB values.
  EXPECT_EQ(GetPixel(0, 0), 0);
  EXPECT_EQ(GetPixel(10, 10), 4);
  std::vector<uint32_t> rgb(640 * 480);
  FrameToRGB(VisibleFrame(), rgb.data());
  EXPECT_EQ(rgb[0], 0x0000AAu);
  // Pixels are stored row by row, so this is the last one, column 639 of row 479.
  EXPECT_EQ(rgb[640 * 479 + 639], 0x0000AAu);
  EXPECT_EQ(rgb[640 * 10 + 10], 0xAA0000u);
  ClearViewPort();
  EXPECT_EQ(GetPixel(10, 10), 0);
}

TEST(GraphColours, PaletteIsTheStandardSixteen) {
  EXPECT_EQ(PaletteRGB(0), 0x000000u);
  // Entry 6 is brown: its green is halved to 0x55, where the pattern of the other dark colours
  // would give 0xAAAA00.
  EXPECT_EQ(PaletteRGB(6), 0xAA5500u);
  EXPECT_EQ(PaletteRGB(7), 0xAAAAAAu);
  EXPECT_EQ(PaletteRGB(8), 0x555555u);
  EXPECT_EQ(PaletteRGB(14), 0xFFFF55u);
  EXPECT_EQ(PaletteRGB(15), 0xFFFFFFu);
}

TEST(GraphPages, EgaDrawsOnPageOneWhilePageZeroStaysVisible) {
  Screen s(EGA);
  PutPixel(1, 1, 2);
  SetActivePage(1);
  EXPECT_EQ(GetActivePage(), 1);
  // Page 1 is still empty, so the pixel drawn on page 0 does not show through.
  EXPECT_EQ(GetPixel(1, 1), 0);
  SetFillStyle(SolidFill, 5);
  Bar(0, 0, 639, 349);
  EXPECT_EQ(GetPixel(1, 1), 5);
  std::vector<uint32_t> rgb(640 * 350);
  FrameToRGB(VisibleFrame(), rgb.data());
  // This is pixel (1, 1) of page 0. If the visible frame followed the active page, both this and
  // rgb[0] would have colour 5.
  EXPECT_EQ(rgb[640 + 1], PaletteRGB(2));
  EXPECT_EQ(rgb[0], PaletteRGB(0));
  SetActivePage(0);
  EXPECT_EQ(GetPixel(1, 1), 2);
  EXPECT_EQ(GetPixel(2, 2), 0);
}

// The status bar's way of showing a line at once: drawn on page 1, copied to page 0.
TEST(GraphPages, BlockSavedFromPageOneAppearsOnPageZero) {
  Screen s(EGA);
  SetActivePage(1);
  SetFillStyle(SolidFill, 1);
  Bar(0, 335, 639, 349);
  SetColor(14);
  OutTextXY(10, 338, "Hello");
  std::vector<uint8_t> block(ImageSize(0, 335, 639, 349));
  GetImage(0, 335, 639, 349, block.data());
  // The snapshot follows the active page, so it must be taken before switching back to page 0.
  const kurvex_test::Snapshot drawn = kurvex_test::TakeScreen();
  SetActivePage(0);
  // Page 0 is still blank, so what is found there later came from PutImage.
  EXPECT_EQ(CountLit(), 0);
  PutImage(0, 335, block.data(), CopyPut);
  EXPECT_EQ(kurvex_test::CountDifferences(drawn, kurvex_test::TakeScreen()), 0);
  EXPECT_GT(CountPixels([](int, int, int c) { return c == 14; }), 10);
}

TEST(GraphPages, OtherModesHaveOnePage) {
  for (int driver : {VGA, CGA}) {
    Screen s(driver);
    // The request has no effect in these modes: the active page stays 0, and the pixel drawn next
    // is in the visible frame.
    SetActivePage(1);
    EXPECT_EQ(GetActivePage(), 0);
    PutPixel(3, 3, 1);
    std::vector<uint32_t> rgb(640 * size_t(GetMaxY() + 1));
    FrameToRGB(VisibleFrame(), rgb.data());
    EXPECT_NE(rgb[640 * 3 + 3], PaletteRGB(0));
  }
}

TEST(GraphSerial, EveryDrawingOperationAdvancesTheSerial) {
  Screen s(VGA);
  const int pts[] = {1, 1, 5, 1, 3, 4};
  // Lambdas without captures convert to plain function pointers. FillPoly needs pts, which would
  // have to be captured, so it is checked on its own after the loop.
  const std::vector<void (*)()> ops = {
      [] { PutPixel(1, 1, 1); },         [] { Line(0, 0, 5, 5); },  [] { Bar(0, 0, 3, 3); },
      [] { Rectangle(0, 0, 3, 3); },     [] { ClearViewPort(); },   [] { OutTextXY(0, 0, "A"); },
      [] { SetBkColor(3); },             [] { LineTo(9, 9); },      [] { Bar3D(0, 0, 4, 4, 0, false); },
  };
  for (size_t i = 0; i < ops.size(); ++i) {
    // The serial is read anew before each operation, and the check asks for growth and not for a
    // step of one, as one operation may advance it several times.
    const uint64_t before = VisibleFrame().Serial;
    ops[i]();
    EXPECT_GT(VisibleFrame().Serial, before) << i;
  }
  const uint64_t before = VisibleFrame().Serial;
  FillPoly(3, pts);
  EXPECT_GT(VisibleFrame().Serial, before);
}

}  // namespace

TEST(GraphModes, TheLastScreenCanStillBeRenderedAfterCloseGraph) {
  Platform p;
  ScopedPlatform bind(p);
  int d = VGA, m = 2;
  InitGraph(d, m, "");
  SetBkColor(1);
  PutPixel(3, 3, 4);
  CloseGraph();
  PutPixel(4, 4, 4);  // ignored once closed
  std::vector<uint32_t> rgb(640 * 480);
  FrameToRGB(VisibleFrame(), rgb.data());
  EXPECT_EQ(rgb[3 * 640 + 3], PaletteRGB(4));
  // This one value shows two things: the late pixel was not stored, and the background colour set
  // before closing is still used.
  EXPECT_EQ(rgb[4 * 640 + 4], PaletteRGB(1));
}

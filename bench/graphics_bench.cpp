// Speed of the graphics layer's drawing operations on the VGA screen.
#include <benchmark/benchmark.h>

#include <string>

#include "core/graph.h"
#include "core/platform.h"

namespace {

// The members are built in order, so P exists before Bind binds it, and both precede the InitGraph
// call in the constructor body. They are destroyed in reverse, which ends the binding while P is
// still alive.
struct VgaScreen {
  Platform P;
  ScopedPlatform Bind{P};
  VgaScreen() {
    int d = VGA, m = 2;
    InitGraph(d, m, "");
  }
};

void BM_LineDiagonal(benchmark::State& state) {
  VgaScreen s;
  int i = 0;
  for (auto _ : state) {
    SetColor(1 + (i & 7));
    // The line tilts a little more or less on each pass: i = 0 runs from (0,0) to (639,479), i =
    // 100 from (0,100) to (639,379), i = 479 from (0,479) to (639,0).
    Line(0, i % 480, 639, 479 - i % 480);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineDiagonal);

void BM_LineXorDashed(benchmark::State& state) {
  VgaScreen s;
  // Under XOR a second pass over the same pixels undoes the first, so the screen does not fill up
  // as the loop runs.
  SetWriteMode(XORPut);
  SetLineStyle(DashedLn, 0, NormWidth);
  for (auto _ : state) Line(0, 100, 639, 300);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineXorDashed);

void BM_BarFullScreen(benchmark::State& state) {
  VgaScreen s;
  SetFillStyle(SolidFill, 3);
  for (auto _ : state) Bar(0, 0, 639, 479);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BarFullScreen);

void BM_BarMenuItem(benchmark::State& state) {
  VgaScreen s;
  SetFillStyle(SolidFill, 3);
  for (auto _ : state) Bar(10, 20, 209, 36);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BarMenuItem);

// A surface cell: four corners, interleave pattern, outlined.
void BM_FillPolySurfaceCell(benchmark::State& state) {
  VgaScreen s;
  SetFillStyle(InterleaveFill, 5);
  const int cell[] = {200, 200, 230, 195, 240, 220, 205, 228};
  for (auto _ : state) FillPoly(4, cell);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FillPolySurfaceCell);

void BM_FillPolyLarge(benchmark::State& state) {
  VgaScreen s;
  SetFillStyle(SolidFill, 5);
  const int poly[] = {10, 10, 630, 40, 600, 470, 320, 300, 20, 460};
  for (auto _ : state) FillPoly(5, poly);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FillPolyLarge);

// OutText of a 20-character string: arg 0 bitmap, 1 triplex (VGA menu size), 2 small (panel size).
void BM_OutText20(benchmark::State& state) {
  VgaScreen s;
  const int font = int(state.range(0));
  if (font == TriplexFont) {
    SetTextStyle(TriplexFont, HorizDir, 1);
    SetUserCharSize(6, 13, 1, 2);
  } else {
    SetTextStyle(font, HorizDir, font == SmallFont ? 5 : 1);
  }
  const std::string text = "Enter Equation: Y=X^";
  for (auto _ : state) {
    // OutText moves the current position along with the text, so without this each pass would
    // start further right.
    MoveTo(10, 100);
    OutText(text);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OutText20)->Arg(DefaultFont)->Arg(TriplexFont)->Arg(SmallFont);

void BM_ImageSaveRestore(benchmark::State& state) {
  VgaScreen s;
  // GetImage writes through a bare pointer, so the block takes its size from ImageSize for the
  // very rectangle saved below.
  std::string block(ImageSize(100, 100, 339, 339), '\0');
  for (auto _ : state) {
    GetImage(100, 100, 339, 339, block.data());
    PutImage(100, 100, block.data(), CopyPut);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImageSaveRestore);

}  // namespace

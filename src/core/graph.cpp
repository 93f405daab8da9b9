// Modes, viewport, colours, pixels and pages of the graphics layer, and the
// visible page as the frame handed to the backends.
#include "core/graph.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/graph_internal.h"
#include "core/platform.h"

namespace gfx {

GraphicsState& State() { return CurrentPlatform().Graphics; }

uint8_t InkOf(const GraphicsState& g, int color) {
  if (TwoColour(g)) return color != 0 ? 1 : 0;
  return uint8_t(color & 15);
}

void CopyPixel(GraphicsState& g, long long ax, long long ay, uint8_t ink) {
  if (g.Started && Inside(g, ax, ay)) *PixelAt(g, ax, ay) = ink;
}

}  // namespace gfx

using gfx::AbsX;
using gfx::AbsY;
using gfx::State;
using gfx::Touch;

namespace {

constexpr int kMaxPages = 2;

struct ModeGeometry {
  int Width, Height, MaxColor, PageCount;
};

// -1 when the driver is not one we provide.
int NormalizedDriver(int driver) {
  if (driver == DetectDriverCode || driver >= VGA) return VGA;
  if (driver >= EGA && driver <= 8) return EGA;
  if (driver == CGA) return CGA;
  return -1;
}

ModeGeometry GeometryOf(int driver, int mode) {
  if (driver == CGA) return {640, 200, 1, 1};
  if (driver == EGA) return mode == 0 ? ModeGeometry{640, 200, 15, 1} : ModeGeometry{640, 350, 15, 2};
  if (mode == 0) return {640, 200, 15, 1};
  if (mode == 1) return {640, 350, 15, 2};
  return {640, 480, 15, 1};
}

}  // namespace

// --- Modes ---

void DetectGraph(int& driver, int& mode) {
  driver = VGA;
  mode = 2;
}

void GetModeRange(int driver, int& loMode, int& hiMode) {
  const int d = NormalizedDriver(driver == DetectDriverCode ? -1 : driver);
  loMode = 0;
  if (d == CGA)
    hiMode = 4;
  else if (d == EGA)
    hiMode = 1;
  else if (d == VGA)
    hiMode = 2;
  else
    loMode = hiMode = -1;
}

void InitGraph(int& driver, int& mode, std::string_view) {
  GraphicsState& g = State();
  const int d = NormalizedDriver(driver);
  if (d < 0) {
    g.Result = -4;  // invalid driver
    driver = g.Result;
    return;
  }
  if (driver == DetectDriverCode) DetectGraph(driver, mode);
  int lo = 0, hi = 0;
  GetModeRange(d, lo, hi);
  const int m = std::clamp(mode, lo, hi);
  const ModeGeometry geo = GeometryOf(d, m);
  const uint64_t serial = g.Serial;
  const bool quickPaths = g.QuickPaths;
  g = GraphicsState{};
  g.Serial = serial + 1;
  g.QuickPaths = quickPaths;
  g.Started = true;
  g.Driver = d;
  g.Mode = m;
  driver = d;
  mode = m;
  g.Width = geo.Width;
  g.Height = geo.Height;
  g.MaxColor = geo.MaxColor;
  // Each page made cleared where it lies, not cleared and copied.
  for (int n = 0; n < geo.PageCount; ++n) g.Pages.emplace_back(size_t(geo.Width) * size_t(geo.Height));
  g.ViewRight = geo.Width - 1;
  g.ViewBottom = geo.Height - 1;
  g.Color = geo.MaxColor;
  g.FillColor = geo.MaxColor;
}

void CloseGraph() {
  GraphicsState& g = State();
  // The pages stay, so the last screen can still be written out after shut-down;
  // nothing draws on them until the next InitGraph.
  g.Started = false;
  Touch(g);
}

std::string GetDriverName() { return State().Driver == CGA ? "CGA" : "EGAVGA"; }
int GetMaxX() { return State().Width - 1; }
int GetMaxY() { return State().Height - 1; }
int GetMaxColor() { return State().MaxColor; }
bool TwoColourScreen() { return gfx::TwoColour(State()); }

// --- Viewport, colours, styles ---

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  GraphicsState& g = State();
  if (x1 < 0 || y1 < 0 || x2 >= g.Width || y2 >= g.Height || x1 > x2 || y1 > y2) {
    g.Result = -11;  // the viewport stays as it was
    return;
  }
  g.ViewLeft = x1;
  g.ViewTop = y1;
  g.ViewRight = x2;
  g.ViewBottom = y2;
  g.Clip = clip;
  g.PenX = g.PenY = 0;
}

void ClearViewPort() {
  GraphicsState& g = State();
  if (g.Started) {
    for (int y = g.ViewTop; y <= g.ViewBottom; ++y)
      std::memset(gfx::PixelAt(g, g.ViewLeft, y), 0, size_t(g.ViewRight - g.ViewLeft + 1));
  }
  g.PenX = g.PenY = 0;
  Touch(g);
}

void SetColor(int color) { State().Color = color & 15; }
int GetColor() { return State().Color; }

void SetBkColor(int color) {
  GraphicsState& g = State();
  g.BkColor = color & 15;
  Touch(g);
}

int GetBkColor() { return State().BkColor; }
void SetWriteMode(int mode) { State().WriteMode = mode == XORPut ? XORPut : CopyPut; }

// --- Pixels and fills ---

void PutPixel(int x, int y, int color) {
  GraphicsState& g = State();
  gfx::CopyPixel(g, AbsX(g, x), AbsY(g, y), gfx::InkOf(g, color));
  Touch(g);
}

int GetPixel(int x, int y) {
  GraphicsState& g = State();
  const long long ax = AbsX(g, x), ay = AbsY(g, y);
  if (!g.Started || !gfx::Inside(g, ax, ay)) return 0;
  return *gfx::PixelAt(g, ax, ay);
}

// --- Pages ---

void SetActivePage(int page) {
  GraphicsState& g = State();
  if (page >= 0 && page < int(g.Pages.size()) && page < kMaxPages) g.ActivePage = page;
}

int GetActivePage() { return State().ActivePage; }
int PageCount() { return static_cast<int>(State().Pages.size()); }

// --- Registration ---

int RegisterBGIdriver(LinkedDriver driver) { return driver == LinkedDriver::Cga ? CGA : EGA; }
int RegisterBGIfont(LinkedFont font) { return font == LinkedFont::Small ? SmallFont : TriplexFont; }

int GraphResult() {
  GraphicsState& g = State();
  const int r = g.Result;
  g.Result = 0;
  return r;
}

// --- The screen as a whole ---

ScreenInfo GetScreenInfo() {
  const GraphicsState& g = State();
  return {g.Width, g.Height, g.MaxColor, g.Started};
}

uint32_t PaletteRGB(int color) {
  static constexpr uint32_t kColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                            0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                            0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  return kColours[color & 15];
}

Frame VisibleFrame() {
  GraphicsState& g = State();
  if (g.ShownBkColor != g.BkColor || g.ShownMaxColor != g.MaxColor) {
    // Index 0 takes the background colour; on the two-colour screen every
    // other value is white. A byte above 15 (a block put back that the
    // program did not take) shows as the standard colour of its low bits.
    const bool twoColour = gfx::TwoColour(g);
    for (int c = 0; c < FrameColourCount; ++c) g.Shown[size_t(c)] = PaletteRGB(twoColour ? 15 : c);
    g.Shown[0] = PaletteRGB(g.BkColor);
    g.ShownBkColor = g.BkColor;
    g.ShownMaxColor = g.MaxColor;
  }
  Frame f;
  f.Serial = g.Serial;
  f.On = g.Started;
  f.Colours = g.Shown.data();
  const size_t size = size_t(std::max(g.Width, 0)) * size_t(std::max(g.Height, 0));
  if (!g.Pages.empty() && size > 0 && g.Pages[0].size() == size) {
    f.Indices = g.Pages[0].data();
    f.Width = g.Width;
    f.Height = g.Height;
  }
  return f;
}

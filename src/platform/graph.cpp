// Modes, pixels, lines, fills, images and pages of the graphics layer.
#include "platform/graph.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graph_internal.h"
#include "platform/platform.h"

namespace gfx {

// The state is looked up afresh on each call rather than cached, so the functions below follow
// whichever platform is current.
GraphicsState& State() { return CurrentPlatform().Graphics; }

// In a two-colour mode anything but 0 is ink 1; otherwise the low four bits count. Colour 16 is
// therefore ink 1 in the first case and ink 0 in the second.
uint8_t InkOf(const GraphicsState& g, int color) {
  if (g.MaxColor == 1) return color != 0 ? 1 : 0;
  return uint8_t(color & 15);
}

namespace {

// Takes absolute screen coordinates. The viewport's right and bottom edges are inclusive, while
// Width and Height are one past the end.
bool Inside(const GraphicsState& g, long long ax, long long ay) {
  if (ax < 0 || ay < 0 || ax >= g.Width || ay >= g.Height) return false;
  if (g.Clip && (ax < g.ViewLeft || ax > g.ViewRight || ay < g.ViewTop || ay > g.ViewBottom)) return false;
  return true;
}

// Makes no check of its own: the caller must have tested Started and kept the point on the screen,
// since a negative coordinate would become a huge index.
uint8_t* PixelAt(GraphicsState& g, long long ax, long long ay) {
  return &g.Pages[size_t(g.ActivePage)][size_t(ay) * size_t(g.Width) + size_t(ax)];
}

// The rows or columns a line may touch: the screen, narrowed to the viewport when clipping.
struct Box {
  long long Left, Top, Right, Bottom;
};

// All four edges are inclusive, so a box with Right below Left is empty. That is what a Width of 0
// gives, with Right at -1.
Box ClipBox(const GraphicsState& g) {
  Box b{0, 0, g.Width - 1LL, g.Height - 1LL};
  if (g.Clip) b = {std::max<long long>(b.Left, g.ViewLeft), std::max<long long>(b.Top, g.ViewTop),
                   std::min<long long>(b.Right, g.ViewRight), std::min<long long>(b.Bottom, g.ViewBottom)};
  return b;
}

}  // namespace

// Does not call Touch, so a caller that wants the change presented does that itself, as PutPixel
// does.
void CopyPixel(GraphicsState& g, long long ax, long long ay, uint8_t ink) {
  if (g.Started && Inside(g, ax, ay)) *PixelAt(g, ax, ay) = ink;
}

// Bresenham by formula: pixel i of the major axis lies at minor offset
// round(i * dMinor / dMajor) (halves upward), so only the pixels inside the
// clip box are visited however far the end points lie off screen.
template <typename Put>
void RasterLine(const GraphicsState& g, long long x1, long long y1, long long x2, long long y2, Put put) {
  if (!g.Started) return;
  const Box b = ClipBox(g);
  if (b.Left > b.Right || b.Top > b.Bottom) return;
  // The coordinates are 64-bit because the distance between two int end points can exceed an int.
  const long long dx = x2 > x1 ? x2 - x1 : x1 - x2, dy = y2 > y1 ? y2 - y1 : y1 - y2;
  const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const long long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  const long long start = xMajor ? x1 : y1;
  const int step = xMajor ? sx : sy;
  const long long lo = xMajor ? b.Left : b.Top, hi = xMajor ? b.Right : b.Bottom;
  // Range of i whose major coordinate start + step * i lies in [lo, hi].
  long long iFirst, iLast;
  // Walking right from 700 on a screen 640 wide gives no pixels; walking left from 700 to 0 gives
  // i from 700 - 639 = 61 to 700, so the 61 columns off screen are never visited.
  if (step > 0) {
    iFirst = lo - start;
    iLast = hi - start;
  } else {
    iFirst = start - hi;
    iLast = start - lo;
  }
  iFirst = std::max(iFirst, 0LL);
  iLast = std::min(iLast, major);
  for (long long i = iFirst; i <= iLast; ++i) {
    // For a line from (0,0) to (4,2) the offsets for i = 0 to 4 are 0, 1, 1, 2, 2. The product can
    // pass 64 bits when both distances near 2^32, hence __int128. A single point has major 0 and
    // must not reach the division.
    const long long off =
        major == 0 ? 0 : (long long)((__int128(2) * i * minor + major) / (__int128(2) * major));
    const long long px = xMajor ? x1 + sx * i : x1 + sx * off;
    const long long py = xMajor ? y1 + sy * off : y1 + sy * i;
    // The range of i bounds only the major axis, so the minor one is still tested here. put
    // receives i counted from the true start, which keeps a dash pattern in phase when the line's
    // beginning is clipped away.
    if (px >= b.Left && px <= b.Right && py >= b.Top && py <= b.Bottom) put(px, py, i);
  }
}

// Overwrites with a ready ink, ignoring line style and write mode, and leaves Touch to the caller.
// PixelAt needs no test here because RasterLine passes on only points inside the clip box.
void CopySegment(GraphicsState& g, long long x1, long long y1, long long x2, long long y2, uint8_t ink) {
  RasterLine(g, x1, y1, x2, y2, [&](long long x, long long y, long long) { *PixelAt(g, x, y) = ink; });
}

}  // namespace gfx

using gfx::State;
using gfx::Touch;

namespace {

constexpr int kMaxPages = 2;
constexpr int kMaxImageSide = 4096;  // keeps ImageSize well inside unsigned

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

// Expects a driver from NormalizedDriver and a mode already clamped to its range. Every CGA mode
// is given the same two-colour 640 x 200 screen.
ModeGeometry GeometryOf(int driver, int mode) {
  if (driver == CGA) return {640, 200, 1, 1};
  if (driver == EGA) return mode == 0 ? ModeGeometry{640, 200, 15, 1} : ModeGeometry{640, 350, 15, 2};
  if (mode == 0) return {640, 200, 15, 1};
  if (mode == 1) return {640, 350, 15, 2};
  return {640, 480, 15, 1};
}

// Widened before adding, so a coordinate near the int limits cannot overflow when the viewport's
// offset is added.
long long AbsX(const GraphicsState& g, int x) { return (long long)g.ViewLeft + x; }
long long AbsY(const GraphicsState& g, int y) { return (long long)g.ViewTop + y; }

// Sixteen pixels a repeat, the highest bit drawn first. 0xFC78 is six on, three off, four on,
// three off; an unknown style is solid.
unsigned PatternOf(int style, unsigned user) {
  switch (style) {
    case 1: return 0xCCCC;          // dotted
    case 2: return 0xFC78;          // centre line
    case DashedLn: return 0xF8F8;   // five on, three off
    case 4: return user & 0xFFFF;   // user defined
    default: return 0xFFFF;
  }
}

// Lines in the current colour, line style and the given write mode.
void StyledLine(GraphicsState& g, long long x1, long long y1, long long x2, long long y2, int writeMode) {
  Touch(g);
  if (!g.Started) return;
  const uint8_t ink = gfx::InkOf(g, g.Color);
  const unsigned pattern = g.LinePattern;
  auto& page = g.Pages[size_t(g.ActivePage)];
  const size_t w = size_t(g.Width);
  gfx::RasterLine(g, x1, y1, x2, y2, [&](long long x, long long y, long long i) {
    // Pixels in a gap are left as they were, unlike a fill pattern's gaps, which FillSpan sets to
    // 0.
    if (!((pattern >> (15 - (i & 15))) & 1)) return;
    uint8_t& p = page[size_t(y) * w + size_t(x)];
    // Drawing the same line twice with XORPut restores the page, as p ^ ink ^ ink is p.
    p = writeMode == XORPut ? uint8_t(p ^ ink) : ink;
  });
}

// The edges are drawn with CopyPut whatever the current write mode: neighbours share an end point,
// which XOR would draw twice and so cancel. The pattern starts anew at each edge. With two points
// there is no closing edge, as it would only retrace the first.
void OutlineEdges(GraphicsState& g, int numPoints, const int* points, bool close) {
  for (int i = 0; i + 1 < numPoints; ++i)
    StyledLine(g, AbsX(g, points[2 * i]), AbsY(g, points[2 * i + 1]), AbsX(g, points[2 * i + 2]),
               AbsY(g, points[2 * i + 3]), CopyPut);
  if (close && numPoints > 2)
    StyledLine(g, AbsX(g, points[2 * numPoints - 2]), AbsY(g, points[2 * numPoints - 1]), AbsX(g, points[0]),
               AbsY(g, points[1]), CopyPut);
}

// 8x8 fill patterns, aligned to the screen; bit 7 is the leftmost column.
const uint8_t* FillRows(int pattern) {
  static constexpr uint8_t kEmpty[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  static constexpr uint8_t kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  static constexpr uint8_t kInterleave[8] = {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33};
  if (pattern == EmptyFill) return kEmpty;
  if (pattern == InterleaveFill) return kInterleave;
  return kSolid;
}

// One row of a fill between absolute columns, clipped.
void FillSpan(GraphicsState& g, long long y, long long xa, long long xb) {
  const gfx::Box b = gfx::ClipBox(g);
  if (y < b.Top || y > b.Bottom) return;
  xa = std::max(xa, b.Left);
  xb = std::min(xb, b.Right);
  if (xa > xb) return;
  const uint8_t rowBits = FillRows(g.FillPattern)[y & 7];
  const uint8_t ink = gfx::InkOf(g, g.FillColor);
  uint8_t* row = &g.Pages[size_t(g.ActivePage)][size_t(y) * size_t(g.Width)];
  // Pattern bits follow the screen column, so neighbouring fills join without a seam. With
  // InterleaveFill on row 1 (0x33), columns 0 and 1 become 0 and columns 2 and 3 take the ink.
  for (long long x = xa; x <= xb; ++x) row[x] = ((rowBits >> (7 - (x & 7))) & 1) ? ink : 0;
}

void FillRect(GraphicsState& g, long long x1, long long y1, long long x2, long long y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const gfx::Box b = gfx::ClipBox(g);
  // Rows are clipped before the loop, so a rectangle reaching far off screen costs no more than
  // the rows it shows.
  for (long long y = std::max(y1, b.Top); y <= std::min(y2, b.Bottom); ++y) FillSpan(g, y, x1, x2);
}

// Both ends count, so 10 to 10 is one pixel and 10 to 3 is eight.
int ImageSide(int a, int b) {
  const long long d = (long long)b - a;
  return int(std::min<long long>((d < 0 ? -d : d) + 1, kMaxImageSide));
}

}  // namespace

// --- Modes ---

void DetectGraph(int& driver, int& mode) {
  driver = VGA;
  mode = 2;
}

// Asking about the detect code itself gives -1 for both ends, as for an unknown driver; InitGraph
// passes the normalised driver instead.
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
  // A refused driver leaves the running mode and its pages alone; the code goes both to driver and
  // to Result, where GraphResult picks it up.
  if (d < 0) {
    g.Result = -4;  // invalid driver
    driver = g.Result;
    return;
  }
  if (driver == DetectDriverCode) DetectGraph(driver, mode);
  int lo = 0, hi = 0;
  GetModeRange(d, lo, hi);
  // An out-of-range mode is pulled to the nearest valid one, so EGA mode 5 becomes 1, and the mode
  // really used is written back to the caller below.
  const int m = std::clamp(mode, lo, hi);
  const ModeGeometry geo = GeometryOf(d, m);
  // The assignment resets every setting to its default, but the serial must keep rising: starting
  // over could repeat a value a backend had already seen, and the new screen would then look
  // unchanged.
  const uint64_t serial = g.Serial;
  g = GraphicsState{};
  g.Serial = serial + 1;
  g.Started = true;
  g.Driver = d;
  g.Mode = m;
  driver = d;
  mode = m;
  g.Width = geo.Width;
  g.Height = geo.Height;
  g.MaxColor = geo.MaxColor;
  g.Pages.assign(size_t(geo.PageCount), std::vector<uint8_t>(size_t(geo.Width) * size_t(geo.Height), 0));
  g.ViewRight = geo.Width - 1;
  g.ViewBottom = geo.Height - 1;
  g.Color = geo.MaxColor;
  g.FillColor = geo.MaxColor;
}

// Clearing Started is what keeps later drawing calls off the freed pages. Width and Height stay,
// so GetMaxX and GetMaxY still answer for the last mode.
void CloseGraph() {
  GraphicsState& g = State();
  g.Started = false;
  g.Pages.clear();
  Touch(g);
}

std::string GetDriverName() { return State().Driver == CGA ? "CGA" : "EGAVGA"; }
int GetMaxX() { return State().Width - 1; }
int GetMaxY() { return State().Height - 1; }
int GetMaxColor() { return State().MaxColor; }

// --- Viewport, colours, styles ---

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  GraphicsState& g = State();
  // Drawing relies on this test: ClearViewPort writes whole rows of the viewport without clipping
  // them.
  if (x1 < 0 || y1 < 0 || x2 >= g.Width || y2 >= g.Height || x1 > x2 || y1 > y2) {
    g.Result = -11;  // the viewport stays as it was
    return;
  }
  g.ViewLeft = x1;
  g.ViewTop = y1;
  g.ViewRight = x2;
  g.ViewBottom = y2;
  g.Clip = clip;
  // The pen is kept relative to the viewport, so this puts it at the new top left corner.
  g.PenX = g.PenY = 0;
}

// Clears the viewport whether or not clipping is on. Index 0 is shown in the background colour.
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

// No pixel changes: RenderVisibleRGB looks the colour up for index 0, so Touch is needed for the
// new background to be presented.
void SetBkColor(int color) {
  GraphicsState& g = State();
  g.BkColor = color & 15;
  Touch(g);
}

int GetBkColor() { return State().BkColor; }
// Applies to Line, LineTo and LineRel; DrawPoly and FillPoly outlines always overwrite.
void SetWriteMode(int mode) { State().WriteMode = mode == XORPut ? XORPut : CopyPut; }

// The pattern is settled here, so later lines need not look at the style. The last argument, the
// thickness, is ignored.
void SetLineStyle(int style, unsigned pattern, int) {
  GraphicsState& g = State();
  g.LineStyle = style;
  g.LinePattern = PatternOf(style, pattern);
}

void SetFillStyle(int pattern, int color) {
  GraphicsState& g = State();
  g.FillPattern = pattern;
  g.FillColor = color & 15;
}

// --- Pen and lines ---

void MoveTo(int x, int y) {
  State().PenX = x;
  State().PenY = y;
}

// The position stops at the int limits instead of wrapping round.
void MoveRel(int dx, int dy) {
  GraphicsState& g = State();
  g.PenX = int(std::clamp<long long>((long long)g.PenX + dx, INT32_MIN, INT32_MAX));
  g.PenY = int(std::clamp<long long>((long long)g.PenY + dy, INT32_MIN, INT32_MAX));
}

int GetX() { return State().PenX; }
int GetY() { return State().PenY; }

void Line(int x1, int y1, int x2, int y2) {
  GraphicsState& g = State();
  StyledLine(g, AbsX(g, x1), AbsY(g, y1), AbsX(g, x2), AbsY(g, y2), g.WriteMode);
}

void LineTo(int x, int y) {
  GraphicsState& g = State();
  StyledLine(g, AbsX(g, g.PenX), AbsY(g, g.PenY), AbsX(g, x), AbsY(g, y), g.WriteMode);
  g.PenX = x;
  g.PenY = y;
}

void LineRel(int dx, int dy) {
  GraphicsState& g = State();
  const int x0 = g.PenX, y0 = g.PenY;
  // The start was saved first because MoveRel overwrites the pen; the line then ends at the pen's
  // clamped position.
  MoveRel(dx, dy);
  StyledLine(g, AbsX(g, x0), AbsY(g, y0), AbsX(g, g.PenX), AbsY(g, g.PenY), g.WriteMode);
}

// --- Pixels and fills ---

void PutPixel(int x, int y, int color) {
  GraphicsState& g = State();
  gfx::CopyPixel(g, AbsX(g, x), AbsY(g, y), gfx::InkOf(g, color));
  Touch(g);
}

// Gives 0 outside the screen, and outside the viewport too while clipping is on, so 0 does not
// prove a pixel was read.
int GetPixel(int x, int y) {
  GraphicsState& g = State();
  const long long ax = AbsX(g, x), ay = AbsY(g, y);
  if (!g.Started || !gfx::Inside(g, ax, ay)) return 0;
  return *gfx::PixelAt(g, ax, ay);
}

void Bar(int x1, int y1, int x2, int y2) {
  GraphicsState& g = State();
  if (g.Started) FillRect(g, AbsX(g, x1), AbsY(g, y1), AbsX(g, x2), AbsY(g, y2));
  Touch(g);
}

// The front is a filled, outlined bar; the depth edges run right and up by three quarters of the
// depth, so depth 20 rises 15 pixels.
void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top) {
  Bar(x1, y1, x2, y2);
  Rectangle(x1, y1, x2, y2);
  if (depth <= 0) return;
  const int dy = depth * 3 / 4;
  const int right = std::max(x1, x2), upper = std::min(y1, y2), lower = std::max(y1, y2);
  const int side[] = {right, lower, right + depth, lower - dy, right + depth, upper - dy};
  DrawPoly(3, side);
  if (top) {
    const int left = std::min(x1, x2);
    const int lid[] = {left, upper, left + depth, upper - dy, right + depth, upper - dy};
    DrawPoly(3, lid);
    Line(right, upper, right + depth, upper - dy);
  }
}

void Rectangle(int x1, int y1, int x2, int y2) {
  // The first corner is repeated because DrawPoly does not close its outline.
  const int corners[] = {x1, y1, x2, y1, x2, y2, x1, y2, x1, y1};
  DrawPoly(5, corners);
}

void DrawPoly(int numPoints, const int* points) {
  GraphicsState& g = State();
  if (!g.Started || numPoints <= 0 || points == nullptr) return;
  if (numPoints == 1) {
    // A line of no length draws its one pixel with the pattern's first bit, so a user pattern
    // whose top bit is clear draws nothing.
    StyledLine(g, AbsX(g, points[0]), AbsY(g, points[1]), AbsX(g, points[0]), AbsY(g, points[1]), CopyPut);
    return;
  }
  OutlineEdges(g, numPoints, points, false);
}

// Even-odd scanline fill sampled at pixel centres, then the outline on top.
void FillPoly(int numPoints, const int* points) {
  GraphicsState& g = State();
  if (!g.Started || numPoints <= 0 || points == nullptr) return;
  if (numPoints == 1) {
    gfx::CopyPixel(g, AbsX(g, points[0]), AbsY(g, points[1]), gfx::InkOf(g, g.Color));
    Touch(g);
    return;
  }
  std::vector<double> xs(static_cast<size_t>(numPoints)), ys(static_cast<size_t>(numPoints));
  double top = 1e300, bottom = -1e300;
  for (int i = 0; i < numPoints; ++i) {
    xs[size_t(i)] = double(AbsX(g, points[2 * i]));
    ys[size_t(i)] = double(AbsY(g, points[2 * i + 1]));
    top = std::min(top, ys[size_t(i)]);
    bottom = std::max(bottom, ys[size_t(i)]);
  }
  const gfx::Box b = gfx::ClipBox(g);
  // The limits are applied before the conversion to an integer, and only rows in the clip box are
  // scanned.
  const long long yFirst = std::max<long long>(b.Top, (long long)std::max(top, -1e15));
  const long long yLast = std::min<long long>(b.Bottom, (long long)std::min(bottom, 1e15));
  std::vector<double> cross;
  for (long long y = yFirst; y <= yLast; ++y) {
    const double yc = double(y) + 0.5;
    cross.clear();
    for (int i = 0; i < numPoints; ++i) {
      const int j = (i + 1) % numPoints;
      const double ya = ys[size_t(i)], yb = ys[size_t(j)];
      // Vertices lie on whole rows and yc on a half, so no vertex is ever hit exactly. Horizontal
      // edges are skipped, which also keeps yb - ya from being 0, and a closed outline yields an
      // even number of crossings.
      if ((ya <= yc) == (yb <= yc)) continue;
      cross.push_back(xs[size_t(i)] + (yc - ya) * (xs[size_t(j)] - xs[size_t(i)]) / (yb - ya));
    }
    std::sort(cross.begin(), cross.end());
    for (size_t k = 0; k + 1 < cross.size(); k += 2) {
      // Half a pixel is taken off to compare with pixel centres. For a square from 10 to 20, row
      // 10 crosses at 10 and 20, giving 9.5 and 19.5 and so columns 10 to 19; the outline then
      // supplies column 20 and row 20.
      const double a = std::clamp(cross[k] - 0.5, -1e15, 1e15), c = std::clamp(cross[k + 1] - 0.5, -1e15, 1e15);
      const long long xa = (long long)a + ((long long)a < a ? 1 : 0);  // ceiling
      const long long xb = (long long)c - ((long long)c > c ? 1 : 0);  // floor
      FillSpan(g, y, xa, xb);
    }
  }
  // Drawn last so the fill cannot cover it. StyledLine also calls Touch, which the fill has not
  // done.
  OutlineEdges(g, numPoints, points, true);
}

// --- Images: 16-bit width and height, then one byte per pixel, row by row ---

unsigned ImageSize(int x1, int y1, int x2, int y2) {
  // Four header bytes and the pixels: (0,0) to (9,4) needs 4 + 10 * 5 = 54. GetImage takes its
  // sides from the same ImageSide, so a buffer of this size always fits.
  return 4u + unsigned(ImageSide(x1, x2)) * unsigned(ImageSide(y1, y2));
}

void GetImage(int x1, int y1, int x2, int y2, void* bitmap) {
  GraphicsState& g = State();
  if (bitmap == nullptr) return;
  const int w = ImageSide(x1, x2), h = ImageSide(y1, y2);
  const long long left = AbsX(g, std::min(x1, x2)), top = AbsY(g, std::min(y1, y2));
  auto* out = static_cast<uint8_t*>(bitmap);
  out[0] = uint8_t(w & 0xFF);
  out[1] = uint8_t(w >> 8);
  out[2] = uint8_t(h & 0xFF);
  out[3] = uint8_t(h >> 8);
  uint8_t* p = out + 4;
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      const long long ax = left + i, ay = top + j;
      // The viewport's clipping is deliberately not applied, though its offset is. Pixels off the
      // screen are stored as 0, so the whole buffer is filled.
      const bool on = g.Started && ax >= 0 && ay >= 0 && ax < g.Width && ay < g.Height;
      *p++ = on ? *gfx::PixelAt(g, ax, ay) : 0;
    }
  }
}

void PutImage(int x, int y, const void* bitmap, int op) {
  GraphicsState& g = State();
  if (bitmap == nullptr || !g.Started) return;
  const auto* in = static_cast<const uint8_t*>(bitmap);
  // The size comes from the image itself, low byte first; the buffer must hold four bytes and w *
  // h pixels.
  const int w = in[0] | (in[1] << 8), h = in[2] | (in[3] << 8);
  const uint8_t* p = in + 4;
  const long long left = AbsX(g, x), top = AbsY(g, y);
  const uint8_t mask = g.MaxColor == 1 ? 1 : 15;
  for (int j = 0; j < h; ++j) {
    // p advances in the loop header so that pixels skipped by clipping still use up their source
    // byte.
    for (int i = 0; i < w; ++i, ++p) {
      const long long ax = left + i, ay = top + j;
      if (!gfx::Inside(g, ax, ay)) continue;
      uint8_t& d = *gfx::PixelAt(g, ax, ay);
      switch (op) {
        case XORPut: d = uint8_t(d ^ *p); break;
        case 2: d = uint8_t(d | *p); break;              // OrPut
        case 3: d = uint8_t(d & *p); break;              // AndPut
        // The mask drops the high bits the inversion sets: 5 becomes 10 with sixteen colours, and
        // 0 becomes 1 with two.
        case 4: d = uint8_t(~*p & mask); break;          // NotPut
        default: d = *p; break;
      }
    }
  }
  Touch(g);
}

// --- Pages ---

void SetActivePage(int page) {
  GraphicsState& g = State();
  // A page the mode does not have is ignored and reports no error. Page 0 is the one
  // RenderVisibleRGB shows, so drawing on page 1 stays unseen.
  if (page >= 0 && page < int(g.Pages.size()) && page < kMaxPages) g.ActivePage = page;
}

int GetActivePage() { return State().ActivePage; }

// --- Registration ---

int RegisterBGIdriver(const void*) { return 0; }
int RegisterBGIfont(const void*) { return 0; }

// Reading the result clears it, so a second call gives 0 until something fails again.
int GraphResult() {
  GraphicsState& g = State();
  const int r = g.Result;
  g.Result = 0;
  return r;
}

// --- For the backends ---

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

// out must hold Width x Height pixels, and is left untouched when no mode is running.
void RenderVisibleRGB(uint32_t* out) {
  const GraphicsState& g = State();
  if (out == nullptr || !g.Started || g.Pages.empty()) return;
  const std::vector<uint8_t>& page = g.Pages[0];
  const uint32_t background = PaletteRGB(g.BkColor);
  const bool twoColour = g.MaxColor == 1;
  for (size_t i = 0; i < page.size(); ++i) {
    const uint8_t c = page[i];
    // Ink 1 of a two-colour mode is shown as white, palette entry 15, not as entry 1.
    out[i] = c == 0 ? background : PaletteRGB(twoColour ? 15 : c);
  }
}

uint64_t DrawSerial() { return State().Serial; }

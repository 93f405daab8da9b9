// Fills of the graphics layer: bars and polygons in 8x8 patterns aligned to the screen.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/graph.h"
#include "platform/graph_internal.h"

using gfx::AbsX;
using gfx::AbsY;
using gfx::OutlineEdges;
using gfx::State;
using gfx::Touch;

namespace {

// 8x8 fill patterns, aligned to the screen; bit 7 is the leftmost column.
const uint8_t* FillRows(int pattern) {
  static constexpr uint8_t kEmpty[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  static constexpr uint8_t kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  // 0xCC lights columns 0, 1, 4 and 5 and 0x33 the other four, so pairs of pixels alternate from
  // one row to the next.
  static constexpr uint8_t kInterleave[8] = {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33};
  if (pattern == EmptyFill) return kEmpty;
  if (pattern == InterleaveFill) return kInterleave;
  // Any other pattern number fills solid, so the result is never null.
  return kSolid;
}

// One row of a fill between absolute columns, clipped.
void FillSpan(GraphicsState& g, long long y, long long xa, long long xb) {
  const gfx::Box b = gfx::ClipBox(g);
  if (y < b.Top || y > b.Bottom) return;
  xa = std::max(xa, b.Left);
  xb = std::min(xb, b.Right);
  if (xa > xb) return;
  // Row and column are taken from the screen's origin, not the shape's, so neighbouring fills in
  // one pattern join without a seam.
  const uint8_t rowBits = FillRows(g.FillPattern)[y & 7];
  const uint8_t ink = gfx::InkOf(g, g.FillColor);
  // The row address relies on the clipping above; nothing below checks a bound again.
  uint8_t* row = &g.Pages[size_t(g.ActivePage)][size_t(y) * size_t(g.Width)];
  if (!g.QuickPaths) {
    // Clear bits write colour 0 instead of keeping what was there, so a pattern covers its
    // background.
    for (long long x = xa; x <= xb; ++x) row[x] = ((rowBits >> (7 - (x & 7))) & 1) ? ink : 0;
    return;
  }
  // A row of a pattern is one of two bytes, or eight that repeat along the row.
  if (rowBits == 0 || rowBits == 0xFF) {
    std::memset(row + xa, rowBits != 0 ? ink : 0, size_t(xb - xa + 1));
    return;
  }
  uint8_t cells[8];
  for (int k = 0; k < 8; ++k) cells[k] = ((rowBits >> (7 - (k & 7))) & 1) ? ink : 0;
  long long x = xa;
  // Single pixels up to a multiple of 8, so that each copy below can start at cells[0]. With xa =
  // 5, columns 5 to 7 are written here and the copies start at 8.
  for (; x <= xb && (x & 7) != 0; ++x) row[x] = cells[x & 7];
  for (; x + 7 <= xb; x += 8) std::memcpy(row + x, cells, 8);
  for (; x <= xb; ++x) row[x] = cells[x & 7];
}

// Takes corners in either order and includes both. Rows are clamped before the loop, so a
// rectangle reaching far off the screen costs no extra passes.
void FillRect(GraphicsState& g, long long x1, long long y1, long long x2, long long y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const gfx::Box b = gfx::ClipBox(g);
  for (long long y = std::max(y1, b.Top); y <= std::min(y2, b.Bottom); ++y) FillSpan(g, y, x1, x2);
}

}  // namespace

void SetFillStyle(int pattern, int color) {
  GraphicsState& g = State();
  g.FillPattern = pattern;
  // Only the low four bits are kept: 17 is stored as 1.
  g.FillColor = color & 15;
}

void Bar(int x1, int y1, int x2, int y2) {
  GraphicsState& g = State();
  if (g.Started) FillRect(g, AbsX(g, x1), AbsY(g, y1), AbsX(g, x2), AbsY(g, y2));
  Touch(g);
}

void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top) {
  Bar(x1, y1, x2, y2);
  Rectangle(x1, y1, x2, y2);
  if (depth <= 0) return;
  const int dy = depth * 3 / 4;
  const int right = std::max(x1, x2), upper = std::min(y1, y2), lower = std::max(y1, y2);
  // From the front's lower right corner back along the depth, then up. With right 100, lower 80,
  // upper 20 and depth 20, dy is 15 and the points are (100,80), (120,65), (120,5).
  const int side[] = {right, lower, right + depth, lower - dy, right + depth, upper - dy};
  DrawPoly(3, side);
  if (top) {
    const int left = std::min(x1, x2);
    // The lid ends where the side ended; the line after it closes the edge between them.
    const int lid[] = {left, upper, left + depth, upper - dy, right + depth, upper - dy};
    DrawPoly(3, lid);
    Line(right, upper, right + depth, upper - dy);
  }
}

// Even-odd scanline fill sampled at pixel centres, then the outline on top.
void FillPoly(int numPoints, const int* points) {
  GraphicsState& g = State();
  if (!g.Started || numPoints <= 0 || points == nullptr) return;
  // A single point has no area, so it is drawn in the drawing colour, not the fill colour.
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
  // The limits are applied before the cast because converting a double outside the range of long
  // long is undefined.
  const long long yFirst = std::max<long long>(b.Top, (long long)std::max(top, -1e15));
  const long long yLast = std::min<long long>(b.Bottom, (long long)std::min(bottom, 1e15));
  std::vector<double> cross;
  for (long long y = yFirst; y <= yLast; ++y) {
    const double yc = double(y) + 0.5;
    cross.clear();
    for (int i = 0; i < numPoints; ++i) {
      // The last point joins the first, so callers need not repeat it.
      const int j = (i + 1) % numPoints;
      const double ya = ys[size_t(i)], yb = ys[size_t(j)];
      // Counting a point on the scanline as above it gives a closed outline an even number of
      // crossings. It also skips horizontal edges, so the division below never sees zero.
      if ((ya <= yc) == (yb <= yc)) continue;
      cross.push_back(xs[size_t(i)] + (yc - ya) * (xs[size_t(j)] - xs[size_t(i)]) / (yb - ya));
    }
    std::sort(cross.begin(), cross.end());
    for (size_t k = 0; k + 1 < cross.size(); k += 2) {
      // Column x has its centre at x + 0.5, hence the shift: crossings at 1.25 and 6.5 become 0.75
      // and 6.0, which fill columns 1 to 6.
      const double a = std::clamp(cross[k] - 0.5, -1e15, 1e15), c = std::clamp(cross[k + 1] - 0.5, -1e15, 1e15);
      const long long xa = (long long)a + ((long long)a < a ? 1 : 0);  // ceiling
      const long long xb = (long long)c - ((long long)c > c ? 1 : 0);  // floor
      // When no pixel centre lies between the crossings, xa exceeds xb and FillSpan draws nothing.
      FillSpan(g, y, xa, xb);
    }
  }
  OutlineEdges(g, numPoints, points, true);
}


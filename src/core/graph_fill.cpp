// Fills of the graphics layer: bars and polygons in 8x8 patterns aligned to the screen.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/graph.h"
#include "core/graph_internal.h"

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
  static constexpr uint8_t kInterleave[8] = {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33};
  if (pattern == EmptyFill) return kEmpty;
  if (pattern == InterleaveFill) return kInterleave;
  return kSolid;
}

// Byte k of Spread[b] is 1 where bit 7 - k of b is set: a pattern row as
// eight pixels, the leftmost in the lowest byte.
constexpr std::array<uint64_t, 256> MakeSpread() {
  std::array<uint64_t, 256> t{};
  for (int b = 0; b < 256; ++b)
    for (int k = 0; k < 8; ++k)
      if ((b >> (7 - k)) & 1) t[size_t(b)] |= uint64_t(1) << (8 * k);
  return t;
}

constexpr std::array<uint64_t, 256> Spread = MakeSpread();

// Rows of a fill in the current fill style, clipped: what a bar or a
// polygon needs of the state is looked up once for all its rows.
class Spans {
 public:
  explicit Spans(GraphicsState& g)
      : g_(g), box_(gfx::ClipBox(g)), rows_(FillRows(g.FillPattern)), ink_(gfx::InkOf(g, g.FillColor)) {}

  const gfx::Box& Box() const { return box_; }

  // One row between absolute columns.
  void Fill(long long y, long long xa, long long xb) const {
    if (y < box_.Top || y > box_.Bottom) return;
    xa = std::max(xa, box_.Left);
    xb = std::min(xb, box_.Right);
    if (xa > xb) return;
    const uint8_t rowBits = rows_[y & 7];
    uint8_t* row = gfx::PixelAt(g_, 0, y);
    if (!g_.QuickPaths) {
      for (long long x = xa; x <= xb; ++x) row[x] = ((rowBits >> (7 - (x & 7))) & 1) ? ink_ : 0;
      return;
    }
    // A row of a pattern is one of two bytes, or eight that repeat along the row.
    if (rowBits == 0 || rowBits == 0xFF) {
      std::memset(row + xa, rowBits != 0 ? ink_ : 0, size_t(xb - xa + 1));
      return;
    }
    // Byte k of cells is the pixel of the columns k, k + 8, ...; turned to
    // start at the span's first column, it repeats every eight pixels.
    const uint64_t cells = Spread[rowBits] * ink_;
    long long x = xa;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const int shift = int(x & 7) * 8;
    const uint64_t word = shift == 0 ? cells : (cells >> shift) | (cells << (64 - shift));
    for (; x + 7 <= xb; x += 8) std::memcpy(row + x, &word, 8);
    if (x <= xb && x + 8 <= g_.Width) {
      // The last few pixels merged into the eight that start there.
      const uint64_t mask = (uint64_t(1) << (8 * (xb - x + 1))) - 1;
      uint64_t old;
      std::memcpy(&old, row + x, 8);
      old = (old & ~mask) | (word & mask);
      std::memcpy(row + x, &old, 8);
      return;
    }
#endif
    for (; x <= xb; ++x) row[x] = uint8_t(cells >> ((x & 7) * 8));
  }

 private:
  GraphicsState& g_;
  gfx::Box box_;
  const uint8_t* rows_;
  uint8_t ink_;
};

void FillRect(GraphicsState& g, long long x1, long long y1, long long x2, long long y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const Spans spans(g);
  const gfx::Box& b = spans.Box();
  for (long long y = std::max(y1, b.Top); y <= std::min(y2, b.Bottom); ++y) spans.Fill(y, x1, x2);
}

}  // namespace

void SetFillStyle(int pattern, int color) {
  GraphicsState& g = State();
  g.FillPattern = pattern;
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
  const int side[] = {right, lower, right + depth, lower - dy, right + depth, upper - dy};
  DrawPoly(3, side);
  if (top) {
    const int left = std::min(x1, x2);
    const int lid[] = {left, upper, left + depth, upper - dy, right + depth, upper - dy};
    DrawPoly(3, lid);
    Line(right, upper, right + depth, upper - dy);
  }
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
  // The corners and a row's crossings (at most one an edge): on the stack
  // for the small polygons the screen draws (a surface cell has four corners).
  constexpr int InlinePoints = 16;
  double inlineStore[3 * InlinePoints];
  std::vector<double> heapStore;
  double* xs = inlineStore;
  if (numPoints > InlinePoints) {
    heapStore.resize(3 * size_t(numPoints));
    xs = heapStore.data();
  }
  double* ys = xs + numPoints;
  double* cross = ys + numPoints;
  double top = 1e300, bottom = -1e300;
  for (int i = 0; i < numPoints; ++i) {
    xs[i] = double(AbsX(g, points[2 * i]));
    ys[i] = double(AbsY(g, points[2 * i + 1]));
    top = std::min(top, ys[i]);
    bottom = std::max(bottom, ys[i]);
  }
  // The edges that can cross a row (a level one never does), with the
  // differences each crossing is computed from.
  struct Edge {
    double X, Ya, Dx, Dy;
    long long First, Last;  // the rows whose centres it crosses: the corners lie on whole rows
  };
  Edge inlineEdges[InlinePoints];
  std::vector<Edge> heapEdges;
  Edge* edges = inlineEdges;
  if (numPoints > InlinePoints) {
    heapEdges.resize(size_t(numPoints));
    edges = heapEdges.data();
  }
  int edgeCount = 0;
  for (int i = 0; i < numPoints; ++i) {
    const int j = i + 1 < numPoints ? i + 1 : 0;
    if (ys[i] == ys[j]) continue;
    const double lo = std::min(ys[i], ys[j]), hi = std::max(ys[i], ys[j]);
    edges[edgeCount++] = {xs[i], ys[i], xs[j] - xs[i], ys[j] - ys[i], (long long)lo, (long long)hi - 1};
  }
  const Spans spans(g);
  const gfx::Box& b = spans.Box();
  const long long yFirst = std::max<long long>(b.Top, (long long)std::max(top, -1e15));
  const long long yLast = std::min<long long>(b.Bottom, (long long)std::min(bottom, 1e15));
  for (long long y = yFirst; y <= yLast; ++y) {
    const double yc = double(y) + 0.5;
    int count = 0;
    for (int e = 0; e < edgeCount; ++e) {
      const Edge& edge = edges[e];
      if (y < edge.First || y > edge.Last) continue;
      cross[count++] = edge.X + (yc - edge.Ya) * edge.Dx / edge.Dy;
    }
    if (count <= InlinePoints) {
      for (int k = 1; k < count; ++k)  // a handful: insertion keeps them in order at least cost
        for (int m = k; m > 0 && cross[m] < cross[m - 1]; --m) std::swap(cross[m], cross[m - 1]);
    } else {
      std::sort(cross, cross + count);
    }
    for (int k = 0; k + 1 < count; k += 2) {
      // A crossing lies between its edge's ends, which are integers of the
      // screen's coordinates: it always converts to a long long.
      const double a = cross[k] - 0.5, c = cross[k + 1] - 0.5;
      const long long xa = (long long)a + ((long long)a < a ? 1 : 0);  // ceiling
      const long long xb = (long long)c - ((long long)c > c ? 1 : 0);  // floor
      spans.Fill(y, xa, xb);
    }
  }
  OutlineEdges(g, numPoints, points, true);
}


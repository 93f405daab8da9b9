// Lines of the graphics layer: the pen, line styles and write modes, outlines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/graph.h"
#include "core/graph_internal.h"

namespace gfx {
namespace {

// Bresenham by formula: pixel i of the major axis lies at minor offset
// round(i * dMinor / dMajor) (halves upward), so only the pixels inside the
// clip box are visited however far the end points lie off screen. Stepped,
// the offset is carried from pixel to pixel (quotient and remainder of the
// same fraction) instead of divided out each time: the same pixels.
template <bool Stepped = false, typename Put>
void RasterLine(const GraphicsState& g, long long x1, long long y1, long long x2, long long y2, Put put) {
  if (!g.Started) return;
  const Box b = ClipBox(g);
  if (b.Left > b.Right || b.Top > b.Bottom) return;
  const long long dx = x2 > x1 ? x2 - x1 : x1 - x2, dy = y2 > y1 ? y2 - y1 : y1 - y2;
  const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const long long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  const long long start = xMajor ? x1 : y1;
  const int step = xMajor ? sx : sy;
  const long long lo = xMajor ? b.Left : b.Top, hi = xMajor ? b.Right : b.Bottom;
  // Range of i whose major coordinate start + step * i lies in [lo, hi].
  long long iFirst, iLast;
  if (step > 0) {
    iFirst = lo - start;
    iLast = hi - start;
  } else {
    iFirst = start - hi;
    iLast = start - lo;
  }
  iFirst = std::max(iFirst, 0LL);
  iLast = std::min(iLast, major);
  if (minor == 0) {
    // Straight along the major axis (the progress cursors, the axes): the other
    // coordinate is fixed, so one test decides the whole line.
    const long long fixed = xMajor ? y1 : x1;
    if (fixed < (xMajor ? b.Top : b.Left) || fixed > (xMajor ? b.Bottom : b.Right)) return;
    for (long long i = iFirst; i <= iLast; ++i) {
      const long long along = start + step * i;
      if (xMajor) {
        put(along, fixed, i);
      } else {
        put(fixed, along, i);
      }
    }
    return;
  }
  // 128-bit arithmetic only where 2 * i * minor could overflow 64 bits; lines
  // between points of the screen never need it.
  constexpr long long Narrow = 1LL << 30;
  const bool narrow = major < Narrow && minor < Narrow;
  if (Stepped && narrow) {
    if (iFirst > iLast) return;
    const long long twiceMajor = 2 * major, twiceMinor = 2 * minor;
    const long long first = iFirst * twiceMinor + major;
    long long rest = first % twiceMajor;
    const int acrossStep = xMajor ? sy : sx;
    long long across = (xMajor ? y1 : x1) + acrossStep * (first / twiceMajor);
    long long along = start + step * iFirst;
    const long long acrossLo = xMajor ? b.Top : b.Left, acrossHi = xMajor ? b.Bottom : b.Right;
    const auto walk = [&](auto alongX) {
      for (long long i = iFirst; i <= iLast; ++i, along += step) {
        if (across >= acrossLo && across <= acrossHi) {
          if constexpr (decltype(alongX)::value) {
            put(along, across, i);
          } else {
            put(across, along, i);
          }
        }
        rest += twiceMinor;  // minor <= major: the offset grows by one at most
        if (rest >= twiceMajor) {
          rest -= twiceMajor;
          across += acrossStep;
        }
      }
    };
    if (xMajor) {
      walk(std::true_type{});
    } else {
      walk(std::false_type{});
    }
    return;
  }
  for (long long i = iFirst; i <= iLast; ++i) {
    const long long off = narrow ? (2 * i * minor + major) / (2 * major)
                                   : (long long)((__int128(2) * i * minor + major) / (__int128(2) * major));
    const long long px = xMajor ? x1 + sx * i : x1 + sx * off;
    const long long py = xMajor ? y1 + sy * off : y1 + sy * i;
    if (px >= b.Left && px <= b.Right && py >= b.Top && py <= b.Bottom) put(px, py, i);
  }
}

// Sets a pixel of a page to one index: the put of solid copy-mode lines.
struct SetPixel {
  uint8_t* Page;
  size_t Width;
  uint8_t Ink;
  void operator()(long long x, long long y, long long) const { Page[size_t(y) * Width + size_t(x)] = Ink; }
};

// A line along one row or one column: the pixels RasterLine visits, walked
// with a pointer. Rows and columns are most of what the screen draws: the
// progress lines of every plot sample, hatching, axes, frames and strokes.
// False when the line is neither.
bool StraightLine(GraphicsState& g, long long x1, long long y1, long long x2, long long y2, uint8_t ink,
                  unsigned pattern, int writeMode) {
  const bool row = y1 == y2;
  if (!row && x1 != x2) return false;
  if (!g.Started) return true;
  const Box b = ClipBox(g);
  if (b.Left > b.Right || b.Top > b.Bottom) return true;
  const long long fixed = row ? y1 : x1;
  const long long fixedLo = row ? b.Top : b.Left, fixedHi = row ? b.Bottom : b.Right;
  if (fixed < fixedLo || fixed > fixedHi) return true;
  // Pixel i of the line lies at start + step * i; keep the i whose pixel is in the box.
  const long long start = row ? x1 : y1, end = row ? x2 : y2;
  const long long step = end >= start ? 1 : -1;
  const long long lo = row ? b.Left : b.Top, hi = row ? b.Right : b.Bottom;
  const long long iFirst = std::max(0LL, step > 0 ? lo - start : start - hi);
  const long long iLast = std::min(step > 0 ? end - start : start - end, step > 0 ? hi - start : start - lo);
  if (iFirst > iLast) return true;
  const long long first = start + step * iFirst;
  uint8_t* p = row ? PixelAt(g, first, fixed) : PixelAt(g, fixed, first);
  const ptrdiff_t stride = ptrdiff_t(step) * (row ? 1 : ptrdiff_t(g.Width));
  const long long count = iLast - iFirst + 1;
  const bool xorMode = writeMode == XORPut;
  if ((pattern & 0xFFFF) == 0xFFFF) {
    if (row && !xorMode) {
      std::memset(step > 0 ? p : p - (count - 1), ink, size_t(count));
      return true;
    }
    // Four pixels a turn: a progress line crosses the graph window at every sample.
    long long k = 0;
    if (xorMode) {
      for (; k + 4 <= count; k += 4, p += 4 * stride) {
        p[0] ^= ink;
        p[stride] ^= ink;
        p[2 * stride] ^= ink;
        p[3 * stride] ^= ink;
      }
      for (; k < count; ++k, p += stride) *p ^= ink;
    } else {
      for (; k + 4 <= count; k += 4, p += 4 * stride) {
        p[0] = ink;
        p[stride] = ink;
        p[2 * stride] = ink;
        p[3 * stride] = ink;
      }
      for (; k < count; ++k, p += stride) *p = ink;
    }
    return true;
  }
  // The pattern starts again every 16 pixels, counted from the first end point.
  for (long long i = iFirst; i <= iLast; ++i, p += stride) {
    if (!((pattern >> (15 - (i & 15))) & 1)) continue;
    *p = xorMode ? uint8_t(*p ^ ink) : ink;
  }
  return true;
}

// A solid copy-mode line whose ends both lie in the clip box, so every pixel
// does: RasterLine's pixels, walked with a pointer. Strokes of the fonts are
// thousands of these, a few pixels each.
void InsideSegment(GraphicsState& g, long long x1, long long y1, long long x2, long long y2, uint8_t ink) {
  const long long dx = x2 > x1 ? x2 - x1 : x1 - x2, dy = y2 > y1 ? y2 - y1 : y1 - y2;
  const ptrdiff_t sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? g.Width : -g.Width;
  const bool xMajor = dx >= dy;
  const long long major = xMajor ? dx : dy, twiceMajor = 2 * major, twiceMinor = 2 * (xMajor ? dy : dx);
  const ptrdiff_t along = xMajor ? sx : sy, across = xMajor ? sy : sx;
  uint8_t* p = PixelAt(g, x1, y1);
  long long rest = major;  // of 2 * i * minor + major over 2 * major, at i = 0
  for (long long i = 0; i <= major; ++i, p += along) {
    *p = ink;
    rest += twiceMinor;
    if (rest >= twiceMajor) {
      rest -= twiceMajor;
      p += across;
    }
  }
}

}  // namespace

void CopySegment(GraphicsState& g, long long x1, long long y1, long long x2, long long y2, uint8_t ink) {
  if (!g.Started) return;
  if (g.QuickPaths) {
    const Box b = ClipBox(g);
    if (std::min(x1, x2) >= b.Left && std::max(x1, x2) <= b.Right && std::min(y1, y2) >= b.Top &&
        std::max(y1, y2) <= b.Bottom) {
      return InsideSegment(g, x1, y1, x2, y2, ink);
    }
  }
  const SetPixel put{PixelAt(g, 0, 0), size_t(g.Width), ink};
  if (!g.QuickPaths) return RasterLine(g, x1, y1, x2, y2, put);
  if (!StraightLine(g, x1, y1, x2, y2, ink, 0xFFFF, CopyPut)) RasterLine<true>(g, x1, y1, x2, y2, put);
}

void StyledLine(GraphicsState& g, long long x1, long long y1, long long x2, long long y2, int writeMode) {
  Touch(g);
  if (!g.Started) return;
  const uint8_t ink = InkOf(g, g.Color);
  const unsigned pattern = g.LinePattern;
  uint8_t* const page = PixelAt(g, 0, 0);
  const size_t w = size_t(g.Width);
  const auto put = [=](long long x, long long y, long long i) {
    if (!((pattern >> (15 - (i & 15))) & 1)) return;
    uint8_t& p = page[size_t(y) * w + size_t(x)];
    p = writeMode == XORPut ? uint8_t(p ^ ink) : ink;
  };
  if (!g.QuickPaths) return RasterLine(g, x1, y1, x2, y2, put);
  // Outlines and curves: solid, in copy mode, walked with a pointer where both
  // ends lie in the clip box (the edges of every surface cell).
  if ((pattern & 0xFFFF) == 0xFFFF && writeMode != XORPut) return CopySegment(g, x1, y1, x2, y2, ink);
  if (StraightLine(g, x1, y1, x2, y2, ink, pattern, writeMode)) return;
  RasterLine<true>(g, x1, y1, x2, y2, put);
}

void OutlineEdges(GraphicsState& g, int numPoints, const int* points, bool close) {
  if (g.Started && g.QuickPaths && (g.LinePattern & 0xFFFF) == 0xFFFF && numPoints > 0) {
    // Every corner in the clip box (a surface cell): each edge is walked at
    // once, as StyledLine would walk it, without looking at the box again.
    const Box b = ClipBox(g);
    bool inside = true;
    for (int i = 0; i < numPoints && inside; ++i) {
      const long long x = AbsX(g, points[2 * i]), y = AbsY(g, points[2 * i + 1]);
      inside = x >= b.Left && x <= b.Right && y >= b.Top && y <= b.Bottom;
    }
    if (inside) {
      const uint8_t ink = InkOf(g, g.Color);
      const int edges = close && numPoints > 2 ? numPoints : numPoints - 1;
      for (int i = 0; i < edges; ++i) {
        const int j = i + 1 < numPoints ? i + 1 : 0;
        Touch(g);
        InsideSegment(g, AbsX(g, points[2 * i]), AbsY(g, points[2 * i + 1]), AbsX(g, points[2 * j]),
                      AbsY(g, points[2 * j + 1]), ink);
      }
      return;
    }
  }
  for (int i = 0; i + 1 < numPoints; ++i)
    StyledLine(g, AbsX(g, points[2 * i]), AbsY(g, points[2 * i + 1]), AbsX(g, points[2 * i + 2]),
               AbsY(g, points[2 * i + 3]), CopyPut);
  if (close && numPoints > 2)
    StyledLine(g, AbsX(g, points[2 * numPoints - 2]), AbsY(g, points[2 * numPoints - 1]), AbsX(g, points[0]),
               AbsY(g, points[1]), CopyPut);
}

}  // namespace gfx

using gfx::AbsX;
using gfx::AbsY;
using gfx::OutlineEdges;
using gfx::State;
using gfx::StyledLine;

namespace {

unsigned PatternOf(int style, unsigned user) {
  switch (style) {
    case 1: return 0xCCCC;          // dotted
    case 2: return 0xFC78;          // centre line
    case DashedLn: return 0xF8F8;   // five on, three off
    case 4: return user & 0xFFFF;   // user defined
    default: return 0xFFFF;
  }
}

}  // namespace

void SetLineStyle(int style, unsigned pattern, int) {
  GraphicsState& g = State();
  g.LineStyle = style;
  g.LinePattern = PatternOf(style, pattern);
}

void MoveTo(int x, int y) {
  State().PenX = x;
  State().PenY = y;
}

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
  MoveRel(dx, dy);
  StyledLine(g, AbsX(g, x0), AbsY(g, y0), AbsX(g, g.PenX), AbsY(g, g.PenY), g.WriteMode);
}

void Rectangle(int x1, int y1, int x2, int y2) {
  const int corners[] = {x1, y1, x2, y1, x2, y2, x1, y2, x1, y1};
  DrawPoly(5, corners);
}

void DrawPoly(int numPoints, const int* points) {
  GraphicsState& g = State();
  if (!g.Started || numPoints <= 0 || points == nullptr) return;
  if (numPoints == 1) {
    StyledLine(g, AbsX(g, points[0]), AbsY(g, points[1]), AbsX(g, points[0]), AbsY(g, points[1]), CopyPut);
    return;
  }
  OutlineEdges(g, numPoints, points, false);
}


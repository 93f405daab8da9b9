// Saved screen blocks: 16-bit width and height, then one byte per pixel, row by row.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/graph.h"
#include "core/graph_internal.h"

using gfx::AbsX;
using gfx::AbsY;
using gfx::State;
using gfx::Touch;

namespace {

constexpr int kMaxImageSide = 4096;  // keeps ImageSize well inside unsigned

// Both ends count, in either order: 10 and 19 give 10, as do 19 and 10. The subtraction is done in
// long long so that corners far apart cannot overflow int.
int ImageSide(int a, int b) {
  const long long d = (long long)b - a;
  return int(std::min<long long>((d < 0 ? -d : d) + 1, kMaxImageSide));
}

}  // namespace

unsigned ImageSize(int x1, int y1, int x2, int y2) {
  return 4u + unsigned(ImageSide(x1, x2)) * unsigned(ImageSide(y1, y2));
}

// The buffer must hold ImageSize bytes for the same corners, since the full block is written even
// when the screen is not started. Reading ignores the viewport's clipping; only the screen's edges
// limit it.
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
  if (g.QuickPaths) {
    // Row by row: what lies off the screen reads as 0, the rest is copied.
    const long long from = std::max(left, 0LL), to = std::min(left + w, (long long)g.Width);
    for (int j = 0; j < h; ++j, p += w) {
      const long long ay = top + j;
      // A block wholly beside the screen has from >= to, and the copy length below would turn
      // negative, so such rows are cleared here. With left = 700, w = 10 on 640 columns, from is
      // 700 and to is 640.
      if (!g.Started || ay < 0 || ay >= g.Height || from >= to) {
        std::memset(p, 0, size_t(w));
        continue;
      }
      std::memset(p, 0, size_t(from - left));
      // Here to is exclusive: left = 635, w = 10 on 640 columns copies 5 bytes and clears the last
      // 5.
      std::memcpy(p + (from - left), gfx::PixelAt(g, from, ay), size_t(to - from));
      std::memset(p + (to - left), 0, size_t(left + w - to));
    }
    return;
  }
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      const long long ax = left + i, ay = top + j;
      const bool on = g.Started && ax >= 0 && ay >= 0 && ax < g.Width && ay < g.Height;
      *p++ = on ? *gfx::PixelAt(g, ax, ay) : 0;
    }
  }
}

namespace {

// One row of a block put back between absolute columns from and to (both in
// the clip box), src holding the pixel for column from.
void PutRow(uint8_t* d, const uint8_t* src, long long count, int op, uint8_t mask) {
  switch (op) {
    case XORPut:
      for (long long i = 0; i < count; ++i) d[i] = uint8_t(d[i] ^ src[i]);
      break;
    case 2:
      for (long long i = 0; i < count; ++i) d[i] = uint8_t(d[i] | src[i]);
      break;
    case 3:
      for (long long i = 0; i < count; ++i) d[i] = uint8_t(d[i] & src[i]);
      break;
    case 4:
      // The mask drops the high bits that the inversion sets, so the result stays a colour index:
      // 5 becomes 10 under mask 15.
      for (long long i = 0; i < count; ++i) d[i] = uint8_t(~src[i] & mask);
      break;
    default:
      std::memcpy(d, src, size_t(count));
      break;
  }
}

}  // namespace

void PutImage(int x, int y, const void* bitmap, int op) {
  GraphicsState& g = State();
  if (bitmap == nullptr || !g.Started) return;
  const auto* in = static_cast<const uint8_t*>(bitmap);
  // The block's own header gives its size, low byte first, so it must come from GetImage or have
  // the same layout.
  const int w = in[0] | (in[1] << 8), h = in[2] | (in[3] << 8);
  const uint8_t* p = in + 4;
  const long long left = AbsX(g, x), top = AbsY(g, y);
  const uint8_t mask = gfx::TwoColour(g) ? 1 : 15;
  if (g.QuickPaths) {
    const gfx::Box b = gfx::ClipBox(g);
    // Unlike in GetImage, to is inclusive and the viewport narrows the span when clipping is on.
    const long long from = std::max(left, b.Left), to = std::min(left + w - 1, b.Right);
    // p moves on in the loop header so that rows skipped by continue still use up their w source
    // bytes.
    for (int j = 0; j < h && from <= to; ++j, p += w) {
      const long long ay = top + j;
      if (ay < b.Top || ay > b.Bottom) continue;
      PutRow(gfx::PixelAt(g, from, ay), p + (from - left), to - from + 1, op, mask);
    }
    Touch(g);
    return;
  }
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i, ++p) {
      const long long ax = left + i, ay = top + j;
      if (!gfx::Inside(g, ax, ay)) continue;
      uint8_t& d = *gfx::PixelAt(g, ax, ay);
      switch (op) {
        case XORPut: d = uint8_t(d ^ *p); break;
        case 2: d = uint8_t(d | *p); break;              // OrPut
        case 3: d = uint8_t(d & *p); break;              // AndPut
        case 4: d = uint8_t(~*p & mask); break;          // NotPut
        default: d = *p; break;
      }
    }
  }
  Touch(g);
}


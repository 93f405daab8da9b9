#include "backends/sdl/sdl_view.h"

#include <algorithm>
#include <cstdint>

namespace {

int Clamp(int64_t v, int lo, int hi) {
  return static_cast<int>(std::min<int64_t>(std::max<int64_t>(v, lo), hi));
}

// Floor division for a possibly negative numerator and a positive divisor.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Window offset to framebuffer index along one axis, taken at the window
// pixel's centre: the pixel a nearest-neighbour scaler shows there.
int ToFramebuffer(int offset, int pictureSize, int fbSize) {
  if (pictureSize <= 0 || fbSize <= 0) return 0;
  return Clamp(FloorDiv((2 * int64_t{offset} + 1) * fbSize, 2 * int64_t{pictureSize}), 0, fbSize - 1);
}

int ToWindow(int index, int pictureSize, int fbSize) {
  if (fbSize <= 0) return 0;
  const int64_t i = std::clamp(index, 0, fbSize - 1);
  return static_cast<int>((2 * i + 1) * pictureSize / (2 * int64_t{fbSize}));
}

}  // namespace

ViewRect PictureRect(int outW, int outH) {
  ViewRect r;
  if (outW <= 0 || outH <= 0) return r;
  // Rounded to the nearest pixel; 64-bit so that no window size overflows.
  if (int64_t{outW} * 3 >= int64_t{outH} * 4) {
    r.H = outH;
    r.W = static_cast<int>(std::min<int64_t>((int64_t{outH} * 8 + 3) / 6, outW));
  } else {
    r.W = outW;
    r.H = static_cast<int>(std::min<int64_t>((int64_t{outW} * 6 + 4) / 8, outH));
  }
  r.X = (outW - r.W) / 2;
  r.Y = (outH - r.H) / 2;
  return r;
}

void WindowToFramebuffer(const ViewRect& r, int fbW, int fbH, int wx, int wy, int& fx, int& fy) {
  fx = ToFramebuffer(wx - r.X, r.W, fbW);
  fy = ToFramebuffer(wy - r.Y, r.H, fbH);
}

void FramebufferToWindow(const ViewRect& r, int fbW, int fbH, int fx, int fy, int& wx, int& wy) {
  wx = r.X + ToWindow(fx, r.W, fbW);
  wy = r.Y + ToWindow(fy, r.H, fbH);
}

int InitialWindowScale(int desktopW, int desktopH) {
  int scale = 1;
  while (640 * (scale + 1) <= desktopW && 480 * (scale + 1) <= desktopH) ++scale;
  return scale;
}

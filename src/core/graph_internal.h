// Pixel primitives shared by the drawing and the text code of the graphics layer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/graph_state.h"

namespace gfx {

// The bound platform's graphics state.
GraphicsState& State();
// The screen holds two colours: indices 0 and 1.
inline bool TwoColour(const GraphicsState& g) { return g.MaxColor == 1; }
// The stored index of a colour: 0/1 on the two-colour screen, 0..15 otherwise.
uint8_t InkOf(const GraphicsState& g, int color);
// Whether an absolute point lies on the screen and (clipping on) inside the viewport.
inline bool Inside(const GraphicsState& g, long long ax, long long ay) {
  if (ax < 0 || ay < 0 || ax >= g.Width || ay >= g.Height) return false;
  if (g.Clip && (ax < g.ViewLeft || ax > g.ViewRight || ay < g.ViewTop || ay > g.ViewBottom)) return false;
  return true;
}

// The pixel of the active page at an absolute point that is on the screen.
inline uint8_t* PixelAt(GraphicsState& g, long long ax, long long ay) {
  return &g.Pages[size_t(g.ActivePage)][size_t(ay) * size_t(g.Width) + size_t(ax)];
}

// The rows or columns a line may touch: the screen, narrowed to the viewport when clipping.
struct Box {
  long long Left, Top, Right, Bottom;
};

inline Box ClipBox(const GraphicsState& g) {
  Box b{0, 0, g.Width - 1LL, g.Height - 1LL};
  if (g.Clip) b = {std::max<long long>(b.Left, g.ViewLeft), std::max<long long>(b.Top, g.ViewTop),
                   std::min<long long>(b.Right, g.ViewRight), std::min<long long>(b.Bottom, g.ViewBottom)};
  return b;
}

// Absolute screen coordinates of viewport coordinates.
inline long long AbsX(const GraphicsState& g, int x) { return (long long)g.ViewLeft + x; }
inline long long AbsY(const GraphicsState& g, int y) { return (long long)g.ViewTop + y; }

// Writes one pixel of the active page at absolute screen coordinates, in copy
// mode, when it lies on the screen and (clipping on) inside the viewport.
void CopyPixel(GraphicsState& g, long long ax, long long ay, uint8_t ink);
// A solid copy-mode line between absolute points, clipped like CopyPixel.
void CopySegment(GraphicsState& g, long long x1, long long y1, long long x2, long long y2, uint8_t ink);
// A line in the current colour and line style with the given write mode.
void StyledLine(GraphicsState& g, long long x1, long long y1, long long x2, long long y2, int writeMode);
// The edges of a polygon given in viewport coordinates, in copy mode; close adds the last edge.
void OutlineEdges(GraphicsState& g, int numPoints, const int* points, bool close);
// Marks the framebuffer as changed.
inline void Touch(GraphicsState& g) { ++g.Serial; }

}  // namespace gfx

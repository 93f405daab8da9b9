// Pixel primitives shared by the drawing and the text code of the graphics layer.
#pragma once

#include <cstdint>

#include "platform/graph_state.h"

namespace gfx {

// The bound platform's graphics state.
GraphicsState& State();
// The stored index of a colour: 0/1 on the two-colour screen, 0..15 otherwise.
uint8_t InkOf(const GraphicsState& g, int color);
// Writes one pixel of the active page at absolute screen coordinates, in copy
// mode, when it lies on the screen and (clipping on) inside the viewport.
void CopyPixel(GraphicsState& g, long long ax, long long ay, uint8_t ink);
// A solid copy-mode line between absolute points, clipped like CopyPixel.
void CopySegment(GraphicsState& g, long long x1, long long y1, long long x2, long long y2, uint8_t ink);
// Marks the framebuffer as changed.
inline void Touch(GraphicsState& g) { ++g.Serial; }

}  // namespace gfx

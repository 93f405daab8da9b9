// The mouse pointer, drawn over the presented picture (never into the
// framebuffer) in framebuffer pixels, as a PC mouse driver draws it.
#pragma once

#include <cstdint>

// The arrow's size; its tip is its top-left pixel.
constexpr int ArrowCursorWidth = 11;
constexpr int ArrowCursorHeight = 17;

// Draws the arrow with its tip at (x, y) into a width x height 0x00RRGGBB
// picture, clipped at its edges.
void DrawArrowCursor(uint32_t* rgb, int width, int height, int x, int y);

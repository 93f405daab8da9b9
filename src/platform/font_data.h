// The built-in fonts, generated at build time from Debian's console font and
// the Hershey vector fonts (tools/fontgen.cpp).
#pragma once

#include <cstdint>

// One stroked character: its points index into the font's point list.
struct StrokeGlyph {
  int8_t Left = 0;    // left edge of the advance, in font units
  int8_t Right = 0;   // right edge; advance = Right - Left
  uint16_t First = 0; // first point
  uint16_t Count = 0; // number of points
};

// Font units have y growing downwards, capitals from -12 to the baseline at 9.
struct StrokeFont {
  const StrokeGlyph* Glyphs;  // 256 entries, code page 437 order
  const int8_t* Points;       // x, y pairs; x == StrokePenUp lifts the pen
};

constexpr int8_t StrokePenUp = -128;

// 8x8 cells, one byte per row, bit 7 is the leftmost column.
extern const uint8_t kBitmapFont8x8[256][8];
extern const StrokeFont kTriplexFont;
extern const StrokeFont kSmallFont;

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

// Hand-tuned pictures of some glyphs for one scale at which the screen draws
// the font, drawn in place of the strokes at exactly that scale. A picture
// spans the glyph's advance and the rows FirstRow .. FirstRow + Rows - 1 below
// the top of the character cell; along a vertical text it turns with the glyph.
struct StrokeStrike {
  int16_t XNum, XDen;  // pixels per font unit along the text
  int16_t YNum, YDen;  // pixels per font unit across it
  int8_t FirstRow;
  uint8_t Rows;
  const uint16_t* Picture;  // 256 entries: first row of the glyph's picture in Bits, or NoPicture
  const uint32_t* Bits;     // one word per row, bit n lit for column n
};

constexpr uint16_t NoPicture = 0xFFFF;

// Font units have y growing downwards, capitals from -12 to the baseline at 9.
struct StrokeFont {
  const StrokeGlyph* Glyphs;  // 256 entries, code page 437 order
  const int8_t* Points;       // x, y pairs; x == StrokePenUp lifts the pen
  const StrokeStrike* Strikes;
  int StrikeCount;
};

constexpr int8_t StrokePenUp = -128;

// 8x8 cells, one byte per row, bit 7 is the leftmost column.
extern const uint8_t kBitmapFont8x8[256][8];
extern const StrokeFont kTriplexFont;
extern const StrokeFont kSmallFont;

// The text styles the screen has drawn in, measured once: each style's scale,
// the advance of every character, and the pixels each character lights, as
// runs along screen rows relative to the glyph's start. Text is drawn in copy
// mode, and a glyph's pixels only move with its start, so putting back the
// runs gives exactly the pixels its strokes give, wherever it is clipped.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/page_buffer.h"

struct StrokeFont;
struct StrokeStrike;

struct TextRatio {
  long long Num = 1, Den = 1;
};

// How the style in force maps font units, or font pixels, to screen pixels.
struct TextScale {
  bool Bitmap = true;
  int Pixel = 1;       // bitmap: size of one font pixel
  TextRatio X, Y;      // stroked: screen pixels per font unit
  const StrokeFont* Font = nullptr;
  const StrokeStrike* Strike = nullptr;  // the font's pictures for exactly this scale, if any
};

// The fields of the graphics state that decide a style.
struct TextStyleKey {
  int Font = -1, Direction = 0, CharSize = 0;
  int UserMultX = 0, UserDivX = 0, UserMultY = 0, UserDivY = 0;
  bool operator==(const TextStyleKey&) const = default;
};

// A run of lit pixels along a screen row.
struct GlyphRun {
  int16_t Dy = 0, Dx = 0, Length = 0;
};

// Where a character's runs lie in its style's list, once they are made.
struct GlyphRuns {
  uint32_t First = 0;
  uint16_t Count = 0;
  bool Made = false;
};

struct TextStyleCache {
  TextStyleKey Key;
  TextScale Scale;
  int CellHeight = 0;
  std::array<int, 256> Advance{};
  std::array<GlyphRuns, 256> Glyphs{};
  std::vector<GlyphRun> Runs;
};

// At most this many styles are kept; one more starts the cache afresh.
constexpr size_t GlyphCacheStyles = 16;

struct GlyphCache {
  std::vector<TextStyleCache> Styles;
  int Current = -1;  // index of the style last used, or -1
  PageBuffer Scratch;  // where glyphs are drawn to be measured; all 0 between uses
};

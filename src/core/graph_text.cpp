// Text of the graphics layer: the 8x8 bitmap font and the two stroked fonts,
// horizontal or running upwards, justified and clipped like every drawing.
#include <algorithm>
#include <cstdint>

#include "core/font_data.h"
#include "core/graph.h"
#include "core/graph_internal.h"
#include "core/graph_text.h"

namespace {

// Stroked glyphs sit in a cell 32 units high whose top lies 10 units above the
// capitals; parentheses reach 6 units into that margin and descenders 6 units
// below the cell, so text placed at a band's top with a small negative offset
// stays inside the band.
constexpr int kCellTop = -22;
constexpr int kCellUnits = 32;

struct Ratio {
  long long Num = 1, Den = 1;
};

// Rounds n / d to the nearest integer, halves upward, for any sign of n (d > 0).
long long RoundDiv(long long n, long long d) {
  const long long twice = 2 * n + d, den = 2 * d;
  return twice >= 0 ? twice / den : -((-twice + den - 1) / den);
}

struct TextScale {
  bool Bitmap = true;
  int Pixel = 1;  // bitmap: size of one font pixel
  Ratio X, Y;     // stroked: screen pixels per font unit
  const StrokeFont* Font = nullptr;
  const StrokeStrike* Strike = nullptr;  // the font's pictures for exactly this scale, if any
};

bool SameRatio(Ratio r, int num, int den) { return r.Num * den == r.Den * num; }

// The sizes 1 to 10 of the stroked fonts; 4 is the font's own size.
constexpr Ratio kSizeSteps[11] = {{1, 1}, {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3},
                                  {5, 3}, {2, 1}, {8, 3}, {3, 1}, {4, 1}};

TextScale ScaleOf(const GraphicsState& g) {
  TextScale s;
  if (g.Font != TriplexFont && g.Font != SmallFont) {
    s.Pixel = std::clamp(g.CharSize, 1, 10);
    return s;
  }
  s.Bitmap = false;
  // Own size of each font relative to Hershey units: the triplex a little
  // narrower than drawn, the small font at a quarter height and a third width.
  const bool triplex = g.Font == TriplexFont;
  s.Font = triplex ? &kTriplexFont : &kSmallFont;
  Ratio fx = triplex ? Ratio{7, 8} : Ratio{1, 3};
  Ratio fy = triplex ? Ratio{1, 1} : Ratio{1, 4};
  Ratio ux, uy;
  if (g.CharSize == UserCharSize) {
    ux = {g.UserMultX, g.UserDivX};
    uy = {g.UserMultY, g.UserDivY};
  } else {
    ux = uy = kSizeSteps[std::clamp(g.CharSize, 1, 10)];
  }
  s.X = {fx.Num * ux.Num, fx.Den * ux.Den};
  s.Y = {fy.Num * uy.Num, fy.Den * uy.Den};
  for (int n = 0; n < s.Font->StrikeCount; ++n) {
    const StrokeStrike& st = s.Font->Strikes[n];
    if (SameRatio(s.X, st.XNum, st.XDen) && SameRatio(s.Y, st.YNum, st.YDen)) s.Strike = &st;
  }
  return s;
}

int CharWidth(const TextScale& s, unsigned char c) {
  if (s.Bitmap) return 8 * s.Pixel;
  const StrokeGlyph& gl = s.Font->Glyphs[c];
  return int(RoundDiv((long long)(gl.Right - gl.Left) * s.X.Num, s.X.Den));
}

int CellHeight(const TextScale& s) {
  if (s.Bitmap) return 8 * s.Pixel;
  return int(RoundDiv((long long)kCellUnits * s.Y.Num, s.Y.Den));
}

// Places a point of a glyph: along is measured from the glyph's start in the
// run direction, across from the cell top; vertical text runs upwards with
// the cell top to the left.
struct Placer {
  bool Vertical;
  long long X, Y;  // absolute position of the glyph's start on the cell top line
  long long ScreenX(long long along, long long across) const { return Vertical ? X + across : X + along; }
  long long ScreenY(long long along, long long across) const { return Vertical ? Y - along : Y + across; }
};

void DrawBitmapChar(GraphicsState& g, const Placer& at, int pixel, unsigned char c, uint8_t ink) {
  for (int row = 0; row < 8; ++row) {
    const uint8_t bits = kBitmapFont8x8[c][row];
    for (int col = 0; col < 8; ++col) {
      if (!((bits >> (7 - col)) & 1)) continue;
      for (int a = 0; a < pixel; ++a)
        for (int b = 0; b < pixel; ++b)
          gfx::CopyPixel(g, at.ScreenX(col * pixel + a, row * pixel + b), at.ScreenY(col * pixel + a, row * pixel + b),
                         ink);
    }
  }
}

void DrawPicture(GraphicsState& g, const Placer& at, const StrokeStrike& st, unsigned char c, uint8_t ink) {
  const uint32_t* rows = st.Bits + st.Picture[c];
  for (int r = 0; r < st.Rows; ++r) {
    for (int col = 0; col < 32 && (rows[r] >> col) != 0; ++col) {
      if ((rows[r] >> col) & 1)
        gfx::CopyPixel(g, at.ScreenX(col, st.FirstRow + r), at.ScreenY(col, st.FirstRow + r), ink);
    }
  }
}

void DrawStrokeChar(GraphicsState& g, const Placer& at, const TextScale& s, unsigned char c, uint8_t ink) {
  if (s.Strike != nullptr && s.Strike->Picture[c] != NoPicture) {
    DrawPicture(g, at, *s.Strike, c, ink);
    return;
  }
  const StrokeGlyph& gl = s.Font->Glyphs[c];
  const int8_t* p = s.Font->Points + 2 * size_t(gl.First);
  bool down = false;
  long long lastX = 0, lastY = 0;
  for (unsigned i = 0; i < gl.Count; ++i, p += 2) {
    if (p[0] == StrokePenUp) {
      down = false;
      continue;
    }
    const long long along = RoundDiv((long long)(p[0] - gl.Left) * s.X.Num, s.X.Den);
    const long long across = RoundDiv((long long)(p[1] - kCellTop) * s.Y.Num, s.Y.Den);
    const long long x = at.ScreenX(along, across), y = at.ScreenY(along, across);
    const bool lone = !down && (i + 1 == gl.Count || p[2] == StrokePenUp);
    if (down || lone) gfx::CopySegment(g, down ? lastX : x, down ? lastY : y, x, y, ink);
    lastX = x;
    lastY = y;
    down = true;
  }
}

}  // namespace

int TextCharWidth(unsigned char c) { return CharWidth(ScaleOf(gfx::State()), c); }

void SetTextStyle(int font, int direction, int charSize) {
  GraphicsState& g = gfx::State();
  g.Font = (font == TriplexFont || font == SmallFont) ? font : DefaultFont;
  g.Direction = direction == VertDir ? VertDir : HorizDir;
  g.CharSize = std::clamp(charSize, 0, 10);
}

void SetUserCharSize(int multX, int divX, int multY, int divY) {
  GraphicsState& g = gfx::State();
  if (multX <= 0 || divX <= 0 || multY <= 0 || divY <= 0) return;  // a zero or negative size is refused
  g.UserMultX = multX;
  g.UserDivX = divX;
  g.UserMultY = multY;
  g.UserDivY = divY;
  g.CharSize = UserCharSize;
}

void SetTextJustify(int horiz, int vert) {
  GraphicsState& g = gfx::State();
  g.JustifyH = std::clamp(horiz, LeftText, RightText);
  g.JustifyV = std::clamp(vert, BottomText, TopText);
}

int TextWidth(std::string_view text) {
  const TextScale s = ScaleOf(gfx::State());
  long long w = 0;
  for (char c : text) w += CharWidth(s, static_cast<unsigned char>(c));
  return int(std::min<long long>(w, INT32_MAX));
}

int TextHeight(std::string_view) { return CellHeight(ScaleOf(gfx::State())); }

void OutTextXY(int x, int y, std::string_view text) {
  GraphicsState& g = gfx::State();
  gfx::Touch(g);
  if (!g.Started) return;
  const TextScale s = ScaleOf(g);
  const long long w = TextWidth(text), h = CellHeight(s);
  const bool vertical = g.Direction == VertDir;
  // Offsets of the run start and of the cell top from the given point.
  const long long runShift = g.JustifyH == CenterText ? w / 2 : g.JustifyH == RightText ? w : 0;
  const long long crossShift = g.JustifyV == CenterText ? h / 2 : g.JustifyV == BottomText ? h : 0;
  const long long ax = (long long)g.ViewLeft + x, ay = (long long)g.ViewTop + y;
  Placer at{vertical, 0, 0};
  if (vertical) {
    // On screen axes: horizontal justification moves the cell, vertical the run.
    const long long cellShift = g.JustifyH == CenterText ? h / 2 : g.JustifyH == RightText ? h : 0;
    const long long runDown = g.JustifyV == CenterText ? w / 2 : g.JustifyV == TopText ? w : 0;
    at.X = ax - cellShift;
    at.Y = ay + runDown;
  } else {
    at.X = ax - runShift;
    at.Y = ay - crossShift;
  }
  const uint8_t ink = gfx::InkOf(g, g.Color);
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (s.Bitmap)
      DrawBitmapChar(g, at, s.Pixel, c, ink);
    else
      DrawStrokeChar(g, at, s, c, ink);
    const int adv = CharWidth(s, c);
    if (vertical)
      at.Y -= adv;
    else
      at.X += adv;
  }
}

void OutText(std::string_view text) {
  GraphicsState& g = gfx::State();
  OutTextXY(g.PenX, g.PenY, text);
  if (g.Direction == HorizDir && g.JustifyH == LeftText)
    g.PenX = int(std::clamp<long long>((long long)g.PenX + TextWidth(text), INT32_MIN, INT32_MAX));
}

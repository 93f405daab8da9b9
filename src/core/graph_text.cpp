// Text of the graphics layer: the 8x8 bitmap font and the two stroked fonts,
// horizontal or running upwards, justified and clipped like every drawing.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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

// Rounds n / d to the nearest integer, halves upward, for any sign of n (d > 0).
long long RoundDiv(long long n, long long d) {
  const long long twice = 2 * n + d, den = 2 * d;
  return twice >= 0 ? twice / den : -((-twice + den - 1) / den);
}

bool SameRatio(TextRatio r, int num, int den) { return r.Num * den == r.Den * num; }

// The sizes 1 to 10 of the stroked fonts; 4 is the font's own size.
constexpr TextRatio kSizeSteps[11] = {{1, 1}, {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3},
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
  TextRatio fx = triplex ? TextRatio{7, 8} : TextRatio{1, 3};
  TextRatio fy = triplex ? TextRatio{1, 1} : TextRatio{1, 4};
  TextRatio ux, uy;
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

void DrawGlyph(GraphicsState& g, const Placer& at, const TextScale& s, unsigned char c, uint8_t ink) {
  if (s.Bitmap)
    DrawBitmapChar(g, at, s.Pixel, c, ink);
  else
    DrawStrokeChar(g, at, s, c, ink);
}

// The rectangle of screen offsets from the glyph's start that its pixels can
// reach; empty (Right < Left) for a glyph that draws nothing.
gfx::Box GlyphBox(const TextScale& s, unsigned char c, bool vertical) {
  long long alongLo = 0, alongHi = -1, acrossLo = 0, acrossHi = -1;
  const auto take = [&](long long along, long long across) {
    if (alongHi < alongLo) {
      alongLo = alongHi = along;
      acrossLo = acrossHi = across;
      return;
    }
    alongLo = std::min(alongLo, along);
    alongHi = std::max(alongHi, along);
    acrossLo = std::min(acrossLo, across);
    acrossHi = std::max(acrossHi, across);
  };
  if (s.Bitmap) {
    take(0, 0);
    take(8 * s.Pixel - 1, 8 * s.Pixel - 1);
  } else if (s.Strike != nullptr && s.Strike->Picture[c] != NoPicture) {
    take(0, s.Strike->FirstRow);
    take(31, s.Strike->FirstRow + s.Strike->Rows - 1);
  } else {
    // Rounding keeps the order of points, so the extremes in font units give
    // the extremes on the screen.
    const StrokeGlyph& gl = s.Font->Glyphs[c];
    const int8_t* p = s.Font->Points + 2 * size_t(gl.First);
    int xLo = INT32_MAX, xHi = INT32_MIN, yLo = INT32_MAX, yHi = INT32_MIN;
    for (unsigned i = 0; i < gl.Count; ++i, p += 2) {
      if (p[0] == StrokePenUp) continue;
      xLo = std::min<int>(xLo, p[0]);
      xHi = std::max<int>(xHi, p[0]);
      yLo = std::min<int>(yLo, p[1]);
      yHi = std::max<int>(yHi, p[1]);
    }
    if (xLo <= xHi) {
      take(RoundDiv((long long)(xLo - gl.Left) * s.X.Num, s.X.Den), RoundDiv((long long)(yLo - kCellTop) * s.Y.Num, s.Y.Den));
      take(RoundDiv((long long)(xHi - gl.Left) * s.X.Num, s.X.Den), RoundDiv((long long)(yHi - kCellTop) * s.Y.Num, s.Y.Den));
    }
  }
  if (alongHi < alongLo) return {0, 0, -1, -1};
  if (vertical) return {acrossLo, -alongHi, acrossHi, -alongLo};
  return {alongLo, acrossLo, alongHi, acrossHi};
}

// Draws the glyph once on a page of its own and keeps the runs it lit.
void MakeRuns(GlyphCache& cache, TextStyleCache& style, unsigned char c, bool vertical) {
  GlyphRuns& glyph = style.Glyphs[c];
  glyph.Made = true;
  glyph.First = uint32_t(style.Runs.size());
  const gfx::Box box = GlyphBox(style.Scale, c, vertical);
  if (box.Right < box.Left) return;
  GraphicsState scratch;
  scratch.Started = true;
  scratch.Width = int(box.Right - box.Left + 1);
  scratch.Height = int(box.Bottom - box.Top + 1);
  scratch.ViewRight = scratch.Width - 1;
  scratch.ViewBottom = scratch.Height - 1;
  const size_t size = size_t(scratch.Width) * size_t(scratch.Height);
  if (cache.Scratch.size() < size) cache.Scratch = PageBuffer(std::max<size_t>(size, 4096));
  scratch.Pages.push_back(std::move(cache.Scratch));
  DrawGlyph(scratch, Placer{vertical, -box.Left, -box.Top}, style.Scale, c, 1);
  uint8_t* row = scratch.Pages[0].data();
  for (int y = 0; y < scratch.Height; ++y, row += scratch.Width) {
    for (int x = 0; x < scratch.Width;) {
      // Most of a glyph's box is blank: skip it eight pixels at a time.
      uint64_t eight = 0;
      if (x + 8 <= scratch.Width && (std::memcpy(&eight, row + x, 8), eight == 0)) {
        x += 8;
        continue;
      }
      if (row[x] == 0) {
        ++x;
        continue;
      }
      int end = x;
      while (end < scratch.Width && row[end] != 0) row[end++] = 0;  // left blank for the next glyph
      style.Runs.push_back(GlyphRun{int16_t(y + box.Top), int16_t(x + box.Left), int16_t(end - x)});
      x = end;
    }
  }
  cache.Scratch = std::move(scratch.Pages[0]);
  glyph.Count = uint16_t(style.Runs.size() - glyph.First);
}

TextStyleKey KeyOf(const GraphicsState& g) {
  TextStyleKey k{g.Font, g.Direction, g.CharSize, 0, 0, 0, 0};
  if (g.CharSize == UserCharSize) {
    k.UserMultX = g.UserMultX;
    k.UserDivX = g.UserDivX;
    k.UserMultY = g.UserMultY;
    k.UserDivY = g.UserDivY;
  }
  return k;
}

// The measures of the style in force, made the first time it is used.
TextStyleCache& StyleInForce(GraphicsState& g) {
  GlyphCache& cache = g.Glyphs;
  // Only the style setters change the style, and they let go of the current one.
  if (cache.Current >= 0) return cache.Styles[size_t(cache.Current)];
  const TextStyleKey key = KeyOf(g);
  for (size_t i = 0; i < cache.Styles.size(); ++i) {
    if (cache.Styles[i].Key == key) {
      cache.Current = int(i);
      return cache.Styles[i];
    }
  }
  if (cache.Styles.size() >= GlyphCacheStyles) cache.Styles.clear();
  TextStyleCache& style = cache.Styles.emplace_back();
  style.Key = key;
  style.Scale = ScaleOf(g);
  style.CellHeight = CellHeight(style.Scale);
  style.Runs.reserve(4096);  // about what the glyphs of one style light
  for (int c = 0; c < 256; ++c) style.Advance[size_t(c)] = CharWidth(style.Scale, static_cast<unsigned char>(c));
  cache.Current = int(cache.Styles.size() - 1);
  return style;
}

// The glyph's runs put back at its start, each cut to the clip box as the
// strokes' pixels are.
void DrawRuns(GraphicsState& g, TextStyleCache& style, const Placer& at, unsigned char c, uint8_t ink) {
  GlyphRuns& glyph = style.Glyphs[c];
  if (!glyph.Made) MakeRuns(g.Glyphs, style, c, at.Vertical);
  const gfx::Box b = gfx::ClipBox(g);
  const GlyphRun* run = style.Runs.data() + glyph.First;
  for (const GlyphRun* end = run + glyph.Count; run != end; ++run) {
    const long long y = at.Y + run->Dy;
    if (y < b.Top || y > b.Bottom) continue;
    const long long left = std::max(at.X + run->Dx, b.Left);
    const long long right = std::min(at.X + run->Dx + run->Length - 1, b.Right);
    if (left > right) continue;
    // Runs are mostly a few pixels long: those are set in place rather than through a call.
    uint8_t* p = gfx::PixelAt(g, left, y);
    switch (right - left + 1) {
      case 4: p[3] = ink; [[fallthrough]];
      case 3: p[2] = ink; [[fallthrough]];
      case 2: p[1] = ink; [[fallthrough]];
      case 1: p[0] = ink; break;
      default: std::memset(p, ink, size_t(right - left + 1));
    }
  }
}

}  // namespace

int TextCharWidth(unsigned char c) { return StyleInForce(gfx::State()).Advance[c]; }

void SetTextStyle(int font, int direction, int charSize) {
  GraphicsState& g = gfx::State();
  g.Font = (font == TriplexFont || font == SmallFont) ? font : DefaultFont;
  g.Direction = direction == VertDir ? VertDir : HorizDir;
  g.CharSize = std::clamp(charSize, 0, 10);
  g.Glyphs.Current = -1;
}

void SetUserCharSize(int multX, int divX, int multY, int divY) {
  GraphicsState& g = gfx::State();
  if (multX <= 0 || divX <= 0 || multY <= 0 || divY <= 0) return;  // a zero or negative size is refused
  g.UserMultX = multX;
  g.UserDivX = divX;
  g.UserMultY = multY;
  g.UserDivY = divY;
  g.CharSize = UserCharSize;
  g.Glyphs.Current = -1;
}

void SetTextJustify(int horiz, int vert) {
  GraphicsState& g = gfx::State();
  g.JustifyH = std::clamp(horiz, LeftText, RightText);
  g.JustifyV = std::clamp(vert, BottomText, TopText);
}

int TextWidth(std::string_view text) {
  const TextStyleCache& style = StyleInForce(gfx::State());
  long long w = 0;
  for (char c : text) w += style.Advance[static_cast<unsigned char>(c)];
  return int(std::min<long long>(w, INT32_MAX));
}

int TextHeight(std::string_view) { return StyleInForce(gfx::State()).CellHeight; }

void OutTextXY(int x, int y, std::string_view text) {
  GraphicsState& g = gfx::State();
  gfx::Touch(g);
  if (!g.Started) return;
  TextStyleCache& style = StyleInForce(g);
  const long long w = TextWidth(text), h = style.CellHeight;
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
    // Without quick paths every glyph is drawn from its strokes, the pixels the runs must give.
    if (g.QuickPaths)
      DrawRuns(g, style, at, c, ink);
    else
      DrawGlyph(g, at, style.Scale, c, ink);
    const int adv = style.Advance[c];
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

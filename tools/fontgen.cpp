// Converts Debian's 8x8 console font (PSF with a Unicode table) and two Hershey
// .jhf vector fonts into C++ tables for the graphics layer, together with the
// hand-tuned pictures of the stroked glyphs at the sizes the screen uses.
// Usage: fontgen <font.psf.gz> <triplex.jhf> <small.jhf> <strikes.txt> <out.cpp>
#include <zlib.h>

#include "fontgen.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace fontgen;

// Unicode code point of every code page 437 character (0 shown as blank).
constexpr std::array<uint16_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0};

// Drawn here for the few characters a console font may lack.
struct HandBitmap {
  int Code;
  std::array<uint8_t, 8> Rows;
};
constexpr HandBitmap kHandBitmaps[] = {
    {240, {0x00, 0x7E, 0x00, 0x7E, 0x00, 0x7E, 0x00, 0x00}},  // identical to
    {227, {0x00, 0x00, 0xFE, 0x6C, 0x6C, 0x6C, 0x6C, 0x00}},  // pi (replaces the console font's)
    {254, {0x00, 0x00, 0x3C, 0x3C, 0x3C, 0x3C, 0x00, 0x00}},  // square
    {174, {0x00, 0x33, 0x66, 0xCC, 0x66, 0x33, 0x00, 0x00}},  // left guillemet
    {175, {0x00, 0xCC, 0x66, 0x33, 0x66, 0xCC, 0x00, 0x00}},  // right guillemet
    {16, {0x80, 0xE0, 0xF8, 0xFE, 0xF8, 0xE0, 0x80, 0x00}},   // pointer right
    {17, {0x02, 0x0E, 0x3E, 0xFE, 0x3E, 0x0E, 0x02, 0x00}},   // pointer left
    {158, {0xF8, 0xCC, 0xCC, 0xFA, 0xC6, 0xCF, 0xC6, 0xC7}},  // peseta
    {169, {0x00, 0x00, 0x00, 0xFC, 0xC0, 0xC0, 0x00, 0x00}},  // reversed not
    {236, {0x00, 0x00, 0x7E, 0xDB, 0xDB, 0x7E, 0x00, 0x00}},  // infinity
    {239, {0x78, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x00}},  // intersection
};

constexpr int kBearing = 3;  // font units kept free left and right of the ink

// Stroked versions of the characters beyond ASCII that the program shows.
// Each is a list of polylines in font units; "bold" repeats them one unit apart
// the way the triplex strokes are built.
struct HandStroke {
  int Code;
  int Left, Right;
  std::vector<std::vector<std::pair<int, int>>> Lines;
};

std::vector<HandStroke> HandStrokes() {
  std::vector<HandStroke> s;
  s.push_back({174, -9, 9, {{{0, -4}, {-5, 1}, {0, 6}}, {{6, -4}, {1, 1}, {6, 6}}}});
  s.push_back({175, -9, 9, {{{-6, -4}, {-1, 1}, {-6, 6}}, {{0, -4}, {5, 1}, {0, 6}}}});
  s.push_back({240, -10, 10, {{{-7, -5}, {7, -5}}, {{-7, 0}, {7, 0}}, {{-7, 5}, {7, 5}}}});
  HandStroke square{254, -8, 8, {}};
  for (int y = -5; y <= 5; ++y) square.Lines.push_back({{-5, y}, {5, y}});
  s.push_back(square);
  s.push_back({227, -10, 10, {{{-8, -3}, {-6, -5}, {8, -5}}, {{-4, -5}, {-5, 9}}, {{4, -5}, {4, 7}, {6, 9}}}});
  // The Hershey fonts draw "^" as an up arrow; equations mean a caret.
  s.push_back({'^', -8, 8, {{{-5, -3}, {0, -9}, {5, -3}}, {{-6, -3}, {0, -10}, {6, -3}}}});
  return s;
}

bool ReadGzip(const char* path, std::vector<uint8_t>& out) {
  gzFile f = gzopen(path, "rb");
  if (!f) return false;
  uint8_t buf[4096];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
  gzclose(f);
  return n == 0;
}

// PSF version 1: 4-byte header, 256 or 512 glyphs, then per glyph a list of
// 16-bit code points ended by 0xFFFF (0xFFFE starts combining sequences).
bool BitmapFromPsf(const std::vector<uint8_t>& psf, std::array<std::array<uint8_t, 8>, 256>& out,
                   std::array<bool, 256>& found) {
  if (psf.size() < 4 || psf[0] != 0x36 || psf[1] != 0x04 || psf[3] != 8) return false;
  const int count = (psf[2] & 1) ? 512 : 256;
  const size_t tableStart = 4 + size_t(count) * 8;
  if (!(psf[2] & 2) || psf.size() < tableStart) return false;
  size_t pos = tableStart;
  for (int g = 0; g < count && pos + 1 < psf.size(); ++g) {
    bool inSequence = false;
    while (pos + 1 < psf.size()) {
      const uint16_t u = uint16_t(psf[pos] | (psf[pos + 1] << 8));
      pos += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) inSequence = true;
      if (inSequence) continue;
      for (int c = 0; c < 256; ++c) {
        if (!found[c] && kCp437[c] == u) {
          for (int r = 0; r < 8; ++r) out[c][r] = psf[4 + size_t(g) * 8 + r];
          found[c] = true;
        }
      }
    }
  }
  return true;
}

// A .jhf record: 5 columns glyph number, 3 columns vertex count (the bounds
// pair included), then pairs of characters offset by 'R'; " R" lifts the pen.
// Long records continue on the next lines.
bool ReadJhf(const char* path, std::vector<Glyph>& glyphs) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line, record;
  std::vector<std::string> records;
  auto complete = [](const std::string& r) {
    if (r.size() < 8) return false;
    const int n = std::atoi(r.substr(5, 3).c_str());
    return int(r.size()) - 8 >= 2 * n;
  };
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    record += line;
    if (complete(record)) {
      records.push_back(record);
      record.clear();
    }
  }
  for (const std::string& r : records) {
    const int n = std::atoi(r.substr(5, 3).c_str());
    Glyph g;
    g.Defined = true;
    g.Left = r[8] - 'R';
    g.Right = r[9] - 'R';
    for (int i = 1; i < n; ++i) {
      const char a = r[8 + 2 * i], b = r[9 + 2 * i];
      if (a == ' ' && b == 'R')
        g.Points.push_back({kPenUp, kPenUp});
      else
        g.Points.push_back({a - 'R', b - 'R'});
    }
    glyphs.push_back(g);
  }
  return glyphs.size() >= 95;
}

// The .jhf files list the printable ASCII characters in order from the blank.
using Polyline = std::vector<std::pair<int, int>>;

std::vector<Polyline> PolylinesOf(const Glyph& g) {
  std::vector<Polyline> lines(1);
  for (const auto& p : g.Points) {
    if (p.first == kPenUp)
      lines.emplace_back();
    else
      lines.back().push_back(p);
  }
  return lines;
}

void AddPolyline(Glyph& g, const Polyline& line) {
  if (line.empty()) return;
  if (!g.Points.empty()) g.Points.push_back({kPenUp, kPenUp});
  g.Points.insert(g.Points.end(), line.begin(), line.end());
}


// A mark centred on column cx; top is its upper row (above the letter).
std::vector<Polyline> MarkStrokes(Mark m, int cx, int top) {
  switch (m) {
    case Mark::Acute: return {{{cx - 1, top + 3}, {cx + 2, top}}};
    case Mark::Grave: return {{{cx - 2, top}, {cx + 1, top + 3}}};
    case Mark::Circumflex: return {{{cx - 3, top + 3}, {cx, top}, {cx + 3, top + 3}}};
    case Mark::Diaeresis:
      return {{{cx - 3, top + 1}, {cx - 2, top + 1}, {cx - 2, top + 2}, {cx - 3, top + 2}},
              {{cx + 2, top + 1}, {cx + 3, top + 1}, {cx + 3, top + 2}, {cx + 2, top + 2}}};
    case Mark::Ring:
      return {{{cx - 1, top}, {cx + 1, top}, {cx + 2, top + 1}, {cx + 2, top + 2}, {cx + 1, top + 3},
               {cx - 1, top + 3}, {cx - 2, top + 2}, {cx - 2, top + 1}, {cx - 1, top}}};
    case Mark::Tilde: return {{{cx - 4, top + 2}, {cx - 2, top}, {cx + 2, top + 2}, {cx + 4, top}}};
    case Mark::Cedilla: return {{{cx, 9}, {cx + 2, 11}, {cx, 13}, {cx - 2, 13}}};
  }
  return {};
}

// Top of the mark over a small letter, and over a capital, which is drawn
// shorter beneath it (its cap line lowered to CapitalUnderMark) so that the
// mark stays below the top of the parentheses: text set at the top of a band
// keeps its ink in the band.
constexpr int SmallMarkTop = -12;
constexpr int CapitalMarkTop = -14;
constexpr int CapitalUnderMark = -9;
constexpr int CapLine = -12;
constexpr int BaseLine = 9;

Glyph Compose(const Glyph& base, Mark m, bool capital) {
  Glyph g;
  g.Defined = true;
  g.Left = base.Left;
  g.Right = base.Right;
  int lo = 1000, hi = -1000;
  for (Polyline line : PolylinesOf(base)) {
    // The dot of a lower-case i gives way to the mark.
    bool dot = !capital && !line.empty();
    for (const auto& p : line) dot = dot && p.second < -6;
    if (dot) continue;
    if (capital) {
      for (auto& p : line) {
        const int span = BaseLine - CapLine, lowered = BaseLine - CapitalUnderMark;
        p.second = BaseLine - ((BaseLine - p.second) * lowered + span / 2) / span;
      }
    }
    AddPolyline(g, line);
    for (const auto& p : line) {
      lo = std::min(lo, p.first);
      hi = std::max(hi, p.first);
    }
  }
  const int cx = lo <= hi ? (lo + hi) / 2 : 0;
  for (const Polyline& line : MarkStrokes(m, cx, capital ? CapitalMarkTop : SmallMarkTop)) AddPolyline(g, line);
  return g;
}

// Any other character: its 8x8 bitmap as strokes, each lit run of a row a band
// of three horizontal lines, the cell's rows spread from the capital height to
// below the baseline.
Glyph FromBitmap(const std::array<uint8_t, 8>& rows) {
  Glyph g;
  g.Defined = true;
  g.FromBitmap = true;
  g.Left = -9;
  g.Right = 9;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8;) {
      if (!((rows[r] >> (7 - c)) & 1)) {
        ++c;
        continue;
      }
      int end = c;
      while (end + 1 < 8 && ((rows[r] >> (6 - end)) & 1)) ++end;
      for (int k = 0; k < 3; ++k) AddPolyline(g, {{-8 + 2 * c, -13 + 3 * r + k}, {-7 + 2 * end, -13 + 3 * r + k}});
      c = end + 1;
    }
  }
  return g;
}

std::vector<Glyph> StrokeTable(const std::vector<Glyph>& jhf, const std::array<std::array<uint8_t, 8>, 256>& bitmap) {
  std::vector<Glyph> table(256);
  for (int c = 32; c <= 126; ++c) table[c] = jhf[c - 32];
  for (const HandStroke& h : HandStrokes()) {
    Glyph g;
    g.Defined = true;
    g.Left = h.Left;
    g.Right = h.Right;
    for (const auto& l : h.Lines) AddPolyline(g, l);
    table[h.Code] = g;
  }
  for (const Accented& a : kAccented)
    table[a.Code] = Compose(table[static_cast<unsigned char>(a.Base)], a.Accent, a.Base >= 'A' && a.Base <= 'Z');
  for (int c = 1; c < 255; ++c)
    if (!table[c].Defined && c != 32) table[c] = FromBitmap(bitmap[c]);
  // Some glyphs reach their advance bounds (the triplex J even has none):
  // keep three units free beside the ink so that neighbours never touch.
  for (Glyph& g : table) {
    int lo = 1000, hi = -1000;
    for (const auto& p : g.Points)
      if (p.first != kPenUp) {
        lo = std::min(lo, p.first);
        hi = std::max(hi, p.first);
      }
    if (lo > hi) continue;
    g.Left = std::min(g.Left, lo - kBearing);
    g.Right = std::max(g.Right, hi + kBearing);
  }
  // The blanks (0 and 255) advance like the space.
  for (Glyph& g : table) {
    if (!g.Defined) {
      g.Left = table[32].Left;
      g.Right = table[32].Right;
    }
  }
  return table;
}

void WriteStrokeFont(std::ostringstream& o, const char* name, const std::vector<Glyph>& table,
                     const std::vector<Strike>& strikes) {
  WriteStrikes(o, name, strikes);
  o << "static const int8_t k" << name << "Points[] = {\n";
  size_t total = 0;
  for (const Glyph& g : table) {
    for (const auto& p : g.Points) {
      o << p.first << ", " << p.second << ", ";
      if (++total % 12 == 0) o << "\n";
    }
  }
  if (total == 0) o << "0, 0";
  o << "};\n";
  o << "static const StrokeGlyph k" << name << "Glyphs[256] = {\n";
  size_t first = 0;
  for (const Glyph& g : table) {
    o << "  {" << g.Left << ", " << g.Right << ", " << first << ", " << g.Points.size() << "},\n";
    first += g.Points.size();
  }
  o << "};\n";
  o << "const StrokeFont k" << name << "Font = {k" << name << "Glyphs, k" << name << "Points, ";
  if (strikes.empty())
    o << "nullptr, 0};\n\n";
  else
    o << "k" << name << "Strikes, " << strikes.size() << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: fontgen <font.psf.gz> <triplex.jhf> <small.jhf> <strikes.txt> <out.cpp>\n");
    return 2;
  }
  std::vector<uint8_t> psf;
  std::array<std::array<uint8_t, 8>, 256> bitmap{};
  std::array<bool, 256> found{};
  if (!ReadGzip(argv[1], psf) || !BitmapFromPsf(psf, bitmap, found)) {
    std::fprintf(stderr, "fontgen: cannot read console font %s\n", argv[1]);
    return 1;
  }
  found[0] = true;  // code 0 is blank
  // The console font's 8x8 pi is three bars, the same as its identical-to
  // sign; ours reads as pi.
  found[227] = false;
  for (const HandBitmap& h : kHandBitmaps) {
    if (!found[h.Code]) {
      bitmap[h.Code] = h.Rows;
      found[h.Code] = true;
    }
  }
  for (int c = 0; c < 256; ++c)
    if (!found[c]) {
      std::fprintf(stderr, "fontgen: no glyph for character %d\n", c);
      return 1;
    }

  std::vector<Glyph> triplex, small;
  if (!ReadJhf(argv[2], triplex) || !ReadJhf(argv[3], small)) {
    std::fprintf(stderr, "fontgen: cannot read Hershey fonts\n");
    return 1;
  }

  std::vector<Strike> strikes;
  std::string error;
  if (!ReadStrikes(argv[4], strikes, error)) {
    std::fprintf(stderr, "fontgen: %s: %s\n", argv[4], error.c_str());
    return 1;
  }
  const std::vector<Glyph> triplexTable = StrokeTable(triplex, bitmap);
  const std::vector<Glyph> smallTable = StrokeTable(small, bitmap);
  std::vector<Strike> triplexStrikes, smallStrikes;
  for (Strike& st : strikes) {
    const bool isTriplex = st.Font == "triplex";
    DerivePictures(st, isTriplex ? triplexTable : smallTable, bitmap);
    if (!CheckStrike(st, isTriplex ? triplexTable : smallTable, error)) {
      std::fprintf(stderr, "fontgen: %s: %s\n", argv[4], error.c_str());
      return 1;
    }
    (isTriplex ? triplexStrikes : smallStrikes).push_back(st);
  }

  std::ostringstream o;
  o << "// Generated by tools/fontgen.cpp; do not edit.\n#include \"core/font_data.h\"\n\n";
  o << "const uint8_t kBitmapFont8x8[256][8] = {\n";
  for (int c = 0; c < 256; ++c) {
    o << "  {";
    for (int r = 0; r < 8; ++r) o << int(bitmap[c][r]) << (r < 7 ? ", " : "");
    o << "},\n";
  }
  o << "};\n\n";
  WriteStrokeFont(o, "Triplex", triplexTable, triplexStrikes);
  WriteStrokeFont(o, "Small", smallTable, smallStrikes);

  std::ofstream out(argv[5]);
  out << o.str();
  return out.good() ? 0 : 1;
}

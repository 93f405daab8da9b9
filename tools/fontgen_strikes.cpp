// The strikes of the font converter: hand-tuned pictures of the stroked glyphs
// at the scales the screen uses, read from the strikes file, completed with
// pictures derived from them and written beside the strokes.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "fontgen.h"

namespace fontgen {

namespace {

std::vector<std::string> Fields(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  std::string f;
  while (in >> f) out.push_back(f);
  return out;
}

bool ReadRatio(const std::string& text, int& num, int& den) {
  return std::sscanf(text.c_str(), "%d/%d", &num, &den) == 2 && num > 0 && den > 0;
}

// Rounds n / d to the nearest integer, halves upward (d > 0), as the graphics layer does.
long long RoundDiv(long long n, long long d) {
  const long long twice = 2 * n + d, den = 2 * d;
  return twice >= 0 ? twice / den : -((-twice + den - 1) / den);
}

}  // namespace

// The strikes file: "strike FONT XNUM/XDEN YNUM/YDEN FIRST LAST" names a font
// ("triplex" or "small"), its scale in pixels per font unit along and across
// the text, and the cell rows its pictures cover. Each following "chars"
// line lists glyphs (a character, or # and a decimal code), and the next
// LAST - FIRST + 1 lines draw them side by side, one field per glyph, as wide
// as its advance: "#" lit, "." blank. Lines starting with ";" outside a
// picture are comments.
bool ReadStrikes(const char* path, std::vector<Strike>& strikes, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read";
    return false;
  }
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    const std::vector<std::string> f = Fields(line);
    if (f.empty() || f[0][0] == ';') continue;
    if (f[0] == "strike") {
      Strike st;
      if (f.size() != 6 || (f[1] != "triplex" && f[1] != "small") || !ReadRatio(f[2], st.XNum, st.XDen) ||
          !ReadRatio(f[3], st.YNum, st.YDen))
        return fail("expected: strike triplex|small XNUM/XDEN YNUM/YDEN FIRST LAST");
      st.Font = f[1];
      st.First = std::atoi(f[4].c_str());
      st.Last = std::atoi(f[5].c_str());
      if (st.First < -64 || st.Last < st.First || st.Last - st.First >= 64) return fail("bad rows");
      strikes.push_back(st);
      continue;
    }
    if (f[0] != "chars" || strikes.empty()) return fail("expected a strike or a chars line");
    Strike& st = strikes.back();
    std::vector<Picture> block;
    for (size_t i = 1; i < f.size(); ++i) {
      Picture p;
      p.Line = number;
      if (f[i].size() == 1)
        p.Code = static_cast<unsigned char>(f[i][0]);
      else if (f[i][0] == '#')
        p.Code = std::atoi(f[i].c_str() + 1);
      else
        return fail("a glyph is one character or # and its code: " + f[i]);
      if (p.Code <= 0 || p.Code > 255) return fail("no such glyph: " + f[i]);
      block.push_back(p);
    }
    for (int r = st.First; r <= st.Last; ++r) {
      do {
        if (!std::getline(in, line)) return fail("the pictures end early");
        ++number;
      } while (Fields(line).empty());
      const std::vector<std::string> row = Fields(line);
      if (row.size() != block.size()) return fail("one field per glyph");
      for (size_t i = 0; i < row.size(); ++i) {
        Picture& p = block[i];
        if (r > st.First && int(row[i].size()) != p.Width) return fail("fields of one glyph differ in width");
        p.Width = int(row[i].size());
        if (p.Width > 32) return fail("a picture is at most 32 columns wide");
        uint32_t bits = 0;
        for (int c = 0; c < p.Width; ++c) {
          if (row[i][c] == '#')
            bits |= uint32_t(1) << c;
          else if (row[i][c] != '.')
            return fail("pictures are drawn with # and .");
        }
        p.Rows.push_back(bits);
      }
    }
    st.Pictures.insert(st.Pictures.end(), block.begin(), block.end());
  }
  return true;
}

// Every picture spans its glyph's advance at the strike's scale.
bool CheckStrike(const Strike& st, const std::vector<Glyph>& table, std::string& error) {
  std::array<bool, 256> seen{};
  for (const Picture& p : st.Pictures) {
    const std::string where = "line " + std::to_string(p.Line) + ", glyph " + std::to_string(p.Code) + ": ";
    const Glyph& g = table[p.Code];
    const long long advance = RoundDiv((long long)(g.Right - g.Left) * st.XNum, st.XDen);
    if (p.Width != advance) {
      error = where + "the advance is " + std::to_string(advance) + " columns, not " + std::to_string(p.Width);
      return false;
    }
    if (seen[p.Code]) {
      error = where + "drawn twice";
      return false;
    }
    seen[p.Code] = true;
  }
  return true;
}

void WriteStrikes(std::ostringstream& o, const char* name, const std::vector<Strike>& strikes) {
  for (size_t n = 0; n < strikes.size(); ++n) {
    const Strike& st = strikes[n];
    std::array<int, 256> first;
    first.fill(0xFFFF);
    o << "static const uint32_t k" << name << "Strike" << n << "Bits[] = {\n";
    int words = 0;
    for (const Picture& p : st.Pictures) {
      first[p.Code] = words;
      for (uint32_t bits : p.Rows) {
        o << bits << "u, ";
        if (++words % 12 == 0) o << "\n";
      }
    }
    o << "};\n";
    o << "static const uint16_t k" << name << "Strike" << n << "Picture[256] = {\n";
    for (int c = 0; c < 256; ++c) o << first[c] << (c % 16 == 15 ? ",\n" : ", ");
    o << "};\n";
  }
  if (strikes.empty()) return;
  o << "static const StrokeStrike k" << name << "Strikes[] = {\n";
  for (size_t n = 0; n < strikes.size(); ++n) {
    const Strike& st = strikes[n];
    o << "  {" << st.XNum << ", " << st.XDen << ", " << st.YNum << ", " << st.YDen << ", " << st.First << ", "
      << (st.Last - st.First + 1) << ", k" << name << "Strike" << n << "Picture, k" << name << "Strike" << n
      << "Bits},\n";
  }
  o << "};\n";
}

namespace {

// The top of the graphics layer's character cell, in font units.
constexpr int kCellTop = -22;

int AdvanceOf(const Strike& st, const Glyph& g) {
  return int(RoundDiv((long long)(g.Right - g.Left) * st.XNum, st.XDen));
}

int RowOfUnit(const Strike& st, int unit) { return int(RoundDiv((long long)(unit - kCellTop) * st.YNum, st.YDen)); }

const Picture* Find(const Strike& st, int code) {
  for (const Picture& p : st.Pictures)
    if (p.Code == code) return &p;
  return nullptr;
}

int FirstLitRow(const Picture& p) {
  for (size_t r = 0; r < p.Rows.size(); ++r)
    if (p.Rows[r] != 0) return int(r);
  return 0;
}

int LastLitRow(const Picture& p) {
  for (size_t r = p.Rows.size(); r-- > 0;)
    if (p.Rows[r] != 0) return int(r);
  return 0;
}

// Where a strike's capitals begin, its small letters begin and its baseline
// lies: read from its pictures of H and x where it has them, else where the
// strokes fall.
struct LetterRows {
  int CapTop, SmallTop, Base;
};

LetterRows RowsOf(const Strike& st) {
  LetterRows r{RowOfUnit(st, -12), RowOfUnit(st, -5), RowOfUnit(st, 9)};
  if (const Picture* h = Find(st, 'H')) r.CapTop = st.First + FirstLitRow(*h);
  if (const Picture* x = Find(st, 'x')) {
    r.SmallTop = st.First + FirstLitRow(*x);
    r.Base = st.First + LastLitRow(*x);
  }
  return r;
}

// Lines (rows or columns, as bit masks) dropped until want are left: blank
// lines at either end first, then lines that repeat a neighbour, those
// nearest the middle first, then the middle line. A glyph keeps its shape
// where its strokes are more than a line wide or run straight.
std::vector<uint32_t> DropLines(std::vector<uint32_t> lines, size_t want) {
  while (lines.size() > std::max<size_t>(want, 1)) {
    if (lines.back() == 0) {
      lines.pop_back();
      continue;
    }
    if (lines.front() == 0) {
      lines.erase(lines.begin());
      continue;
    }
    const int n = int(lines.size()), middle = n / 2;
    int pick = middle;
    for (int d = 0; d <= middle && pick == middle; ++d) {
      for (int i : {middle - d, middle + d}) {
        if (i < 1 || i + 1 >= n) continue;
        if (lines[size_t(i)] == lines[size_t(i - 1)] || lines[size_t(i)] == lines[size_t(i + 1)]) {
          pick = i;
          break;
        }
      }
    }
    lines.erase(lines.begin() + pick);
  }
  return lines;
}

// Lines repeated, each as often as its share of want.
std::vector<uint32_t> SpreadLines(const std::vector<uint32_t>& lines, size_t want) {
  std::vector<uint32_t> out;
  for (size_t k = 0; k < want; ++k) out.push_back(lines[k * lines.size() / want]);
  return out;
}

std::vector<uint32_t> FitLines(const std::vector<uint32_t>& lines, size_t want) {
  return lines.size() >= want ? DropLines(lines, want) : SpreadLines(lines, want);
}

// A glyph drawn from the 8x8 bitmap font: the bitmap fitted to the box from
// the capital line (eight rows at the least), column 0 left blank.
Picture BitmapPicture(const Strike& st, const LetterRows& lr, int code, int width,
                      const std::array<uint8_t, 8>& bitmap) {
  Picture p;
  p.Code = code;
  p.Width = width;
  p.Rows.assign(size_t(st.Last - st.First + 1), 0);
  const int height = std::min(std::max(8, lr.Base - lr.CapTop + 1), st.Last - lr.CapTop + 1);
  std::vector<uint32_t> columns(8, 0);  // bit r: row r of the bitmap
  for (int c = 0; c < 8; ++c)
    for (int r = 0; r < 8; ++r)
      if ((bitmap[size_t(r)] >> (7 - c)) & 1) columns[size_t(c)] |= uint32_t(1) << r;
  columns = FitLines(columns, size_t(width - 1));
  std::vector<uint32_t> rows(8, 0);  // bit c: column c of the fitted bitmap
  for (size_t c = 0; c < columns.size(); ++c)
    for (int r = 0; r < 8; ++r)
      if ((columns[c] >> r) & 1) rows[size_t(r)] |= uint32_t(1) << (c + 1);
  rows = FitLines(rows, size_t(height));
  for (size_t r = 0; r < rows.size(); ++r) p.Rows[size_t(lr.CapTop - st.First) + r] = rows[r];
  return p;
}

std::vector<std::string> MarkRows(Mark m) {
  switch (m) {
    case Mark::Acute: return {"..#", ".#."};
    case Mark::Grave: return {"#..", ".#."};
    case Mark::Circumflex: return {".#.", "#.#"};
    case Mark::Diaeresis: return {"#.#"};
    case Mark::Ring: return {".#.", "#.#", ".#."};
    case Mark::Tilde: return {".#.#", "#.#."};
    case Mark::Cedilla: return {".#.", "##."};
  }
  return {};
}

// The letter rows first .. last of a picture pressed into newFirst .. last.
void Squeeze(Picture& p, int first, int last, int newFirst) {
  const std::vector<uint32_t> letter(p.Rows.begin() + first, p.Rows.begin() + last + 1);
  const std::vector<uint32_t> rows = DropLines(letter, size_t(std::max(1, last - newFirst + 1)));
  std::fill(p.Rows.begin() + first, p.Rows.begin() + last + 1, 0);
  std::copy(rows.begin(), rows.end(), p.Rows.begin() + (last + 1 - int(rows.size())));
}

// An accented letter: its base letter's picture and a mark over it (under it,
// the cedilla). A small letter loses what stands above it (the dot of the i)
// and keeps a blank row under the mark where there is room; a capital is
// pressed down beneath the mark, which starts on the capital line.
Picture AccentPicture(const Strike& st, const LetterRows& lr, const Picture& base, int code, Mark m,
                      bool capital) {
  Picture p = base;
  p.Code = code;
  p.Line = 0;
  const std::vector<std::string> art = MarkRows(m);
  const int h = int(art.size()), w = int(art[0].size());
  int top = lr.Base + 1;
  if (m != Mark::Cedilla && capital) {
    top = lr.CapTop;
    Squeeze(p, lr.CapTop - st.First, lr.Base - st.First, lr.CapTop + h - st.First);
  } else if (m != Mark::Cedilla) {
    for (int row = st.First; row < lr.SmallTop; ++row) p.Rows[size_t(row - st.First)] = 0;
    top = lr.SmallTop - 1 - h >= lr.CapTop ? lr.SmallTop - 1 - h : lr.SmallTop - h;
  }
  uint32_t ink = 0;
  for (uint32_t row : base.Rows) ink |= row;
  const int lo = std::countr_zero(ink), hi = 31 - std::countl_zero(ink);
  const int left = (lo + hi + 1) / 2 - (w - 1) / 2;
  for (int r = 0; r < h; ++r) {
    const int row = top + r - st.First;
    if (row < 0 || row >= int(p.Rows.size())) continue;
    for (int c = 0; c < w; ++c) {
      const int col = left + c;
      if (art[size_t(r)][size_t(c)] == '#' && col >= 0 && col < p.Width) p.Rows[size_t(row)] |= uint32_t(1) << col;
    }
  }
  return p;
}

}  // namespace

// A strike that has a picture of every base letter gets its accented letters
// from them; every strike gets the glyphs of the 8x8 bitmap font spread over
// its letter box. A hand-drawn picture is never replaced.
void DerivePictures(Strike& st, const std::vector<Glyph>& table, const Bitmap8x8& bitmap) {
  const LetterRows lr = RowsOf(st);
  if (lr.CapTop < st.First || lr.Base > st.Last || lr.SmallTop < lr.CapTop || lr.Base < lr.SmallTop) return;
  bool bases = true;
  for (const Accented& a : kAccented) bases = bases && Find(st, static_cast<unsigned char>(a.Base)) != nullptr;
  std::vector<Picture> derived;
  for (const Accented& a : kAccented) {
    if (!bases || Find(st, a.Code) != nullptr) continue;
    const Picture& base = *Find(st, static_cast<unsigned char>(a.Base));
    if (AdvanceOf(st, table[size_t(a.Code)]) != base.Width) continue;
    derived.push_back(AccentPicture(st, lr, base, a.Code, a.Accent, a.Base >= 'A' && a.Base <= 'Z'));
  }
  for (int c = 1; c < 256; ++c) {
    if (!table[size_t(c)].FromBitmap || Find(st, c) != nullptr) continue;
    derived.push_back(BitmapPicture(st, lr, c, AdvanceOf(st, table[size_t(c)]), bitmap[size_t(c)]));
  }
  st.Pictures.insert(st.Pictures.end(), derived.begin(), derived.end());
}

}  // namespace fontgen

// The letters, digits and signs of both stroked fonts, at every size and in
// every direction the screen sets them, are told apart by their pixels: no
// two glyphs come out as the same pattern, nor as the same pattern moved by
// a pixel. A failure writes a sheet of the whole set for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/graph_test_util.h"
#include "core/graph_text.h"
#include "pictures/png.h"

namespace {

struct Style {
  const char* Name;
  int Driver;
  bool Large;  // menus and status bar, else the panels
  int Direction;
};
// The CGA menus use the 8x8 bitmap font, not a stroked one.
constexpr Style kStyles[] = {
    {"VGA menus", VGA, true, HorizDir},           {"EGA menus", EGA, true, HorizDir},
    {"VGA panels", VGA, false, HorizDir},         {"VGA intervals panel", VGA, false, VertDir},
    {"EGA panels", EGA, false, HorizDir},         {"EGA intervals panel", EGA, false, VertDir},
    {"CGA panels", CGA, false, HorizDir},         {"CGA intervals panel", CGA, false, VertDir},
};

// Every glyph is set from the pen: for text running upwards that is the
// bottom justification.
void Apply(const Style& st) {
  if (st.Large)
    LargeTextStyle(st.Driver, st.Direction);
  else
    SmallTextStyle(st.Driver, st.Direction);
  SetTextJustify(LeftText, st.Direction == VertDir ? BottomText : TopText);
}

// Printable ASCII and the symbols the screen shows: << >> = (three bars) box pi.
std::string Characters() {
  std::string s;
  for (int c = 33; c < 127; ++c) s += char(c);
  return s + "\xAE\xAF\xF0\xFE\xE3";
}

// One glyph's lit pixels in a window around the pen, along and across the
// text (so vertical text is read turned upright), one bit per pixel.
constexpr int kWindow = 64;
constexpr int kMargin = 16;  // pen position inside the window
using Pattern = std::array<uint64_t, kWindow>;

constexpr int kPenX = 200, kPenY = 100;

Pattern PatternOf(const Style& st, unsigned char c) {
  ClearViewPort();
  OutTextXY(kPenX, kPenY, std::string(1, char(c)));
  Pattern p{};
  for (int along = -kMargin; along < kWindow - kMargin; ++along) {
    for (int across = -kMargin; across < kWindow - kMargin; ++across) {
      const bool vertical = st.Direction == VertDir;
      const int x = vertical ? kPenX + across : kPenX + along;
      const int y = vertical ? kPenY - along : kPenY + across;
      if (GetPixel(x, y) != 0) p[across + kMargin] |= uint64_t(1) << (along + kMargin);
    }
  }
  return p;
}

int Lit(const Pattern& p) {
  int n = 0;
  for (uint64_t row : p) n += std::popcount(row);
  return n;
}

// The fewest pixels by which the two differ when one is moved by up to a
// pixel along and across.
int Difference(const Pattern& a, const Pattern& b) {
  int best = 1 << 20;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      int n = 0;
      for (int r = 0; r < kWindow; ++r) {
        const int rb = r + dy;
        uint64_t row = rb >= 0 && rb < kWindow ? b[rb] : 0;
        row = dx >= 0 ? row << dx : row >> -dx;
        n += std::popcount(a[r] ^ row);
      }
      best = std::min(best, n);
    }
  }
  return best;
}

// The set drawn in rows of 16 glyphs, eight times enlarged, beside the test's other files.
std::string WriteSheet(const Style& st, const std::string& chars) {
  const int cellW = 24, cellH = 24, zoom = 8, perRow = 16;
  const int rows = int((chars.size() + perRow - 1) / perRow);
  const int w = perRow * cellW * zoom, h = rows * cellH * zoom;
  std::vector<uint32_t> rgb(size_t(w) * h, 0x202040);
  for (size_t i = 0; i < chars.size(); ++i) {
    const Pattern p = PatternOf(st, static_cast<unsigned char>(chars[i]));
    const int ox = int(i % perRow) * cellW, oy = int(i / perRow) * cellH;
    for (int r = 0; r < cellH - 2; ++r) {
      for (int col = 0; col < cellW - 2; ++col) {
        const bool lit = (p[r + kMargin - 4] >> (col + kMargin - 2)) & 1;
        for (int zy = 1; zy < zoom; ++zy)
          for (int zx = 1; zx < zoom; ++zx)
            rgb[size_t((oy + r) * zoom + zy) * w + (ox + col) * zoom + zx] = lit ? 0xFFFFFF : 0;
      }
    }
  }
  std::string name = st.Name;
  std::replace(name.begin(), name.end(), ' ', '-');
  const std::string path = (std::filesystem::temp_directory_path() / ("kurvex-glyphs-" + name + ".png")).string();
  std::string error;
  return WritePng(path, rgb.data(), w, h, error) ? "sheet: " + path : "no sheet: " + error;
}

TEST(FontGlyphs, EveryCharacterIsApartFromEveryOtherAtEveryScreenSize) {
  constexpr int kMinDifference = 2;
  const std::string chars = Characters();
  for (const Style& st : kStyles) {
    Screen s(st.Driver);
    Apply(st);
    std::vector<Pattern> patterns;
    for (char ch : chars) patterns.push_back(PatternOf(st, static_cast<unsigned char>(ch)));
    int failures = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
      EXPECT_GT(Lit(patterns[i]), 0) << st.Name << ": character " << int(uint8_t(chars[i])) << " draws nothing";
      for (size_t j = i + 1; j < chars.size(); ++j) {
        const int d = Difference(patterns[i], patterns[j]);
        if (d >= kMinDifference) continue;
        ++failures;
        ADD_FAILURE() << st.Name << ": characters " << int(uint8_t(chars[i])) << " and " << int(uint8_t(chars[j]))
                      << " differ by " << d << " pixels";
      }
    }
    if (failures > 0) ADD_FAILURE() << st.Name << " " << WriteSheet(st, chars);
  }
}

}  // namespace

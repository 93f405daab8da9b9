// The program's own 4-bit palette writer against libpng and zlib with the
// settings it stands in for (level 1, run-length strategy): the same file,
// byte for byte, for every kind of picture a block can be cut from.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/png_indexed.h"

namespace {

// libpng hands over the file in pieces; the io pointer is the vector given to png_set_write_fn,
// and appending keeps the pieces in file order.
void Append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// Has to exist though it does nothing: given a null flush function, libpng uses its own, which
// takes the io pointer for a FILE.
void NoFlush(png_structp) {}

// The file libpng writes for the picture.
std::vector<uint8_t> ThroughLibpng(const std::vector<uint8_t>& indices, int width, int height,
                                   const std::vector<uint32_t>& palette, PixelAspect aspect = {}) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point. The empty result stands for failure, as
  // a finished PNG is never empty.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_compression_level(png, 1);
  // With Z_RLE, zlib matches only repeats of the byte just before. Level and strategy both shape
  // the compressed bytes, so changing either breaks the comparison.
  png_set_compression_strategy(png, Z_RLE);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> entries;
  // Palette colours are 0xRRGGBB, and the casts keep the low eight bits of each shift: 0x102030
  // becomes 0x10, 0x20, 0x30.
  for (uint32_t c : palette) entries.push_back({png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
  png_set_PLTE(png, info, entries.data(), int(entries.size()));
  // Must come before png_write_info, which writes the chunks ahead of the pixels. With the unit
  // unknown, X and Y state only a ratio.
  if (aspect.Given()) png_set_pHYs(png, info, aspect.X, aspect.Y, PNG_RESOLUTION_UNKNOWN);
  png_write_info(png, info);
  // Two pixels a byte, rounded up: 641 pixels need 321 bytes.
  std::vector<png_byte> row(size_t(width + 1) / 2);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = indices.data() + size_t(y) * size_t(width);
    // The left pixel goes in the high half, so 3 and 9 give 0x39; past an odd width the low half
    // is 0.
    for (int x = 0; x < width; x += 2) row[size_t(x / 2)] = png_byte((in[x] << 4) | (x + 1 < width ? in[x + 1] : 0));
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A small deterministic generator, so a failing case can be replayed.
struct Noise {
  uint32_t State;
  uint32_t Next() {
    State = State * 1664525u + 1013904223u;
    // The low bits of such a generator repeat quickly, the lowest one simply alternating, so they
    // are dropped before callers take a remainder.
    return State >> 8;
  }
};

// Pixel is a plain function pointer, so the lambdas cannot capture and get the noise passed in.
// Each index must stay below Colours, the size of the palette.
struct Case {
  const char* What;
  int Width, Height, Colours;
  // The index of pixel (x, y); noise for the random parts.
  uint8_t (*Pixel)(int x, int y, Noise& noise);
};

// Each picture aims at one kind of block. In the interleave fill, pixels 0 and 1 make the byte
// 0x00, pixels 2 and 3 make 0x99, and so on in turn, so no byte repeats the one before it.
const Case Cases[] = {
    {"one colour: runs of 258 only", 640, 480, 16, [](int, int, Noise&) -> uint8_t { return 0; }},
    {"noise: literals, stored blocks and blocks no longer in the window", 640, 480, 16,
     [](int, int, Noise& n) -> uint8_t { return uint8_t(n.Next() % 16); }},
    {"noise in few colours: blocks of 16383 symbols", 640, 350, 3,
     [](int, int, Noise& n) -> uint8_t { return uint8_t(n.Next() % 3); }},
    {"an interleave fill: every byte a literal, one Huffman code", 640, 480, 16,
     [](int x, int y, Noise&) -> uint8_t { return ((x / 2 + y) % 2) != 0 ? 9 : 0; }},
    {"flat bands between noisy ones", 640, 200, 16,
     [](int x, int y, Noise& n) -> uint8_t { return (y / 16) % 3 == 0 ? uint8_t(n.Next() % 16) : uint8_t(x / 80); }},
    {"runs ending short of 258 at every length", 640, 480, 16,
     [](int x, int y, Noise&) -> uint8_t { return uint8_t(((x * 7 + y * 13) / (1 + (y % 37))) % 16); }},
    {"an odd width: half a byte over each row", 641, 300, 16,
     [](int x, int y, Noise& n) -> uint8_t { return x < 300 ? uint8_t((x + y) / 50 % 16) : uint8_t(n.Next() % 2); }},
    {"narrow and tall: runs across many rows", 6, 20000, 2,
     [](int, int y, Noise&) -> uint8_t { return uint8_t((y / 500) % 2); }},
    {"just over the size left to libpng", 256, 128, 16,
     [](int x, int y, Noise&) -> uint8_t { return uint8_t((x ^ y) % 16); }},
    {"a sparse dotted grid, mostly zero runs broken by single dots", 640, 480, 16,
     [](int x, int y, Noise&) -> uint8_t { return (x % 19 == 0 && y % 7 == 0) ? 15 : 1; }},
};

TEST(IndexedPng, GivesTheFileLibpngWritesByteForByte) {
  for (const Case& c : Cases) {
    // Seeded anew for each picture, so a case gives the same pixels whatever ran before it.
    Noise noise{12345};
    std::vector<uint8_t> indices(size_t(c.Width) * size_t(c.Height));
    for (int y = 0; y < c.Height; ++y)
      for (int x = 0; x < c.Width; ++x) indices[size_t(y) * size_t(c.Width) + size_t(x)] = c.Pixel(x, y, noise);
    std::vector<uint32_t> palette;
    // Colour 15 comes to 0xF6E6D3, so all sixteen stay within 24 bits.
    for (int k = 0; k < c.Colours; ++k) palette.push_back(0x102030u * uint32_t(k) + 0x050403u);
    std::vector<uint8_t> ours;
    ASSERT_TRUE(EncodeIndexedPng(indices.data(), c.Width, c.Height, palette.data(), c.Colours, ours)) << c.What;
    const std::vector<uint8_t> theirs = ThroughLibpng(indices, c.Width, c.Height, palette);
    ASSERT_FALSE(theirs.empty()) << c.What;
    size_t differ = 0;
    while (differ < ours.size() && differ < theirs.size() && ours[differ] == theirs[differ]) ++differ;
    // Sizes are compared as well, since extra bytes at the end of ours would leave differ equal to
    // theirs.size().
    EXPECT_EQ(ours.size(), theirs.size()) << c.What;
    EXPECT_EQ(differ, theirs.size()) << c.What << ": first different byte at " << differ;
  }
}

TEST(IndexedPng, WritesThePixelAspectWhereLibpngDoes) {
  // 70000 does not fit in 16 bits, so it shows whether the wider part of the value is written too.
  const PixelAspect aspects[] = {{48, 35}, {12, 5}, {1, 70000}};
  for (const PixelAspect aspect : aspects) {
    std::vector<uint8_t> indices(size_t(640) * 350);
    // The index changes every 97 pixels, which does not divide 640, so the edges shift from row to
    // row.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t((i / 97) % 16);
    std::vector<uint32_t> palette;
    for (uint32_t k = 0; k < 16; ++k) palette.push_back(0x111111u * k);
    std::vector<uint8_t> ours;
    ASSERT_TRUE(EncodeIndexedPng(indices.data(), 640, 350, palette.data(), 16, ours, aspect));
    EXPECT_EQ(ours, ThroughLibpng(indices, 640, 350, palette, aspect)) << aspect.X << ":" << aspect.Y;
  }
}

TEST(IndexedPng, LeavesSmallPicturesToLibpng) {
  // 64 pixels pack into 32 bytes, and the filter byte in front of each row makes 33.
  const std::vector<uint8_t> indices(size_t(64) * 64, 1);
  const uint32_t palette[2] = {0, 0xFFFFFF};
  std::vector<uint8_t> out{1, 2, 3};
  EXPECT_FALSE(EncodeIndexedPng(indices.data(), 64, 64, palette, 2, out));  // 64 rows of 33 bytes
}

TEST(IndexedPng, PacksTwoPixelsAByteLeftInTheHighHalf) {
  // Widths on both sides of 32 and 64, where a packer working in blocks would change over to its
  // tail, and odd ones that end in half a byte.
  for (int width : {1, 2, 31, 32, 33, 64, 65, 640}) {
    std::vector<uint8_t> in(static_cast<size_t>(width));
    // Any sixteen neighbours all differ (3, 10, 1, 8, ...), so a swapped or shifted pixel shows.
    for (int x = 0; x < width; ++x) in[size_t(x)] = uint8_t((x * 7 + 3) % 16);
    // Filled with 0xEE so that a half byte left unwritten reads 14 and not the 0 expected after an
    // odd width.
    std::vector<uint8_t> out(size_t(width + 1) / 2, 0xEE);
    PackNibbles(in.data(), width, out.data());
    for (int x = 0; x < width; ++x) {
      // Pixels 0 and 1 hold 3 and 10, so the first byte is 0x3A.
      const int got = x % 2 == 0 ? out[size_t(x / 2)] >> 4 : out[size_t(x / 2)] & 15;
      EXPECT_EQ(got, in[size_t(x)]) << "width " << width << " x " << x;
    }
    if (width % 2 == 1) {
      EXPECT_EQ(out.back() & 15, 0) << "width " << width;
    }
  }
}

}  // namespace

// Pictures are written with a palette when they have few colours and as RGB
// otherwise; either way every pixel reads back as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pictures/png.h"
#include "support/executable.h"
#include "support/headless_fixture.h"

namespace {

// Writes small pictures with WritePng and WritePngIndexed and reads them back through ReadPicture
// to see that the pixels keep their colours. The first test makes RGB pixels with colour counts on
// both sides of the sixteen a palette takes. The second hands over palette indices directly, and
// expects a refused picture to leave an error text and no file.
TEST(PngColours, EveryPixelReadsBackWhateverTheNumberOfColours) {
  struct Case {
    const char* What;
    int Width, Height, Colours;
  };
  const Case cases[] = {
      {"one colour", 8, 3, 1},
      {"sixteen colours, the most a palette takes", 640, 4, 16},
      {"seventeen colours, written as RGB", 640, 4, 17},
      {"an odd width, half a byte left over per row", 7, 5, 16},
  };
  const auto dir = kurvex_test::ScratchDir();
  for (const Case& c : cases) {
    std::vector<uint32_t> rgb(static_cast<size_t>(c.Width) * static_cast<size_t>(c.Height));
    for (size_t i = 0; i < rgb.size(); ++i) {
      // Runs of a colour, as a screen has, in an order that revisits earlier colours.
      const uint32_t k = static_cast<uint32_t>((i / 3 * 7) % static_cast<size_t>(c.Colours));
      // The colours differ for each k and stay within 24 bits: k = 7 gives 0x696969 + 2 * 0x010203
      // = 0x6B6D6F, and the largest, k = 16, gives 0xF1F2F3.
      rgb[i] = 0x0F0F0F * k + 0x010203 * (k % 5);
    }
    const std::string path = (dir / "colours.png").string();
    std::string error;
    ASSERT_TRUE(WritePng(path, rgb.data(), c.Width, c.Height, error)) << c.What << ": " << error;
    const kurvex_test::Picture back = kurvex_test::ReadPicture(path);
    ASSERT_EQ(back.Width, c.Width) << c.What;
    ASSERT_EQ(back.Height, c.Height) << c.What;
    EXPECT_EQ(back.Rgb, rgb) << c.What;
  }
}

TEST(PngColours, PaletteIndicesAreWrittenWithTheirColoursAndOthersRefused) {
  const auto dir = kurvex_test::ScratchDir();
  const uint32_t palette[3] = {0x0000AA, 0xFFFF55, 0x555555};
  struct Case {
    const char* What;
    std::vector<uint8_t> Indices;
    int Width;
    bool Written;
  };
  const Case cases[] = {
      {"every index of the palette, odd width", {0, 1, 2, 2, 1, 0, 1, 1, 2}, 3, true},
      {"an index beyond the palette", {0, 1, 3, 0}, 2, false},
  };
  for (const Case& c : cases) {
    const std::string path = (dir / "indexed.png").string();
    // The cases share one file name, so the picture of the case before must go, or the refused
    // case would find it and fail its check for no file.
    std::remove(path.c_str());
    const int height = static_cast<int>(c.Indices.size()) / c.Width;
    std::string error;
    // The palette has 3 colours, so 0 to 2 are valid and the 3 in the second case must be refused.
    EXPECT_EQ(WritePngIndexed(path, c.Indices.data(), c.Width, height, palette, 3, error), c.Written)
        << c.What << ": " << error;
    if (!c.Written) {
      EXPECT_FALSE(std::filesystem::exists(path)) << c.What;
      EXPECT_NE(error, "") << c.What;
      continue;
    }
    const kurvex_test::Picture back = kurvex_test::ReadPicture(path);
    ASSERT_EQ(back.Width, c.Width) << c.What;
    for (size_t i = 0; i < c.Indices.size(); ++i) EXPECT_EQ(back.Rgb[i], palette[c.Indices[i]]) << c.What << " " << i;
  }
}

}  // namespace

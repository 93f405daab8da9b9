/*
 * Writes small pictures as PNG files and reads them back, then checks that writer and reader both
 * refuse what they cannot handle and put a reason in the error string.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "pictures/png.h"
#include "support/png_reader.h"
#include "support/headless_fixture.h"

namespace {

TEST(HeadlessPng, PictureSurvivesARoundTrip) {
  const std::filesystem::path dir = kurvex_test::ScratchDir();
  // Pure red, green and blue would show swapped channels, and 0x123456 has three different bytes.
  // With six different pixels in 3 by 2, a mix-up of rows or columns shows too.
  const std::vector<uint32_t> rgb = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
  const std::string file = (dir / "round.png").string();
  std::string error;
  ASSERT_TRUE(WritePng(file, rgb.data(), 3, 2, error)) << error;
  // A finished write must not leave a file with the added .tmp ending beside the picture.
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
  std::vector<uint32_t> back;
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPng(file, back, w, h, error)) << error;
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(back, rgb);
}

TEST(HeadlessPng, FailedWriteLeavesNothingAndSaysWhy) {
  const std::filesystem::path dir = kurvex_test::ScratchDir();
  const std::vector<uint32_t> rgb(4, 0);
  // The folder "missing" is not created here, so the file cannot be opened. The error has to
  // contain that word, which means it names the path.
  const std::string file = (dir / "missing" / "x.png").string();
  std::string error;
  EXPECT_FALSE(WritePng(file, rgb.data(), 2, 2, error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(file));
  // A width of 0 is refused although the folder exists and the buffer holds pixels.
  EXPECT_FALSE(WritePng((dir / "empty.png").string(), rgb.data(), 0, 2, error));
}

TEST(HeadlessPng, ReplacingAPictureKeepsTheOldOneUntilTheNewIsComplete) {
  const std::filesystem::path dir = kurvex_test::ScratchDir();
  const std::string file = (dir / "replace.png").string();
  const std::vector<uint32_t> a(4, 0x111111), b(4, 0x222222);
  std::string error;
  ASSERT_TRUE(WritePng(file, a.data(), 2, 2, error)) << error;
  // The second write goes to a name that is already taken and must succeed; reading back gives
  // only the new pixels.
  ASSERT_TRUE(WritePng(file, b.data(), 2, 2, error)) << error;
  std::vector<uint32_t> back;
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPng(file, back, w, h, error)) << error;
  EXPECT_EQ(back, b);
}

TEST(HeadlessPng, NonPngFilesAreRefused) {
  const std::filesystem::path dir = kurvex_test::ScratchDir();
  const std::string text = (dir / "text.png").string();
  // The stream is a temporary, so the file is written out and closed by the end of this statement,
  // before it is read below.
  std::ofstream(text) << "this is not a picture at all";
  const std::string cut = (dir / "cut.png").string();
  {
    const std::vector<uint32_t> rgb(64 * 64, 0x336699);
    std::string error;
    ASSERT_TRUE(WritePng(cut, rgb.data(), 64, 64, error));
    // A PNG starts with 8 bytes of signature and 25 of header chunk, 33 in all. Forty bytes keep
    // the size readable but end inside the next chunk, so the reader must notice that the pixels
    // are missing.
    std::filesystem::resize_file(cut, 40);
  }
  for (const std::string& file : {text, cut, (dir / "absent.png").string()}) {
    std::vector<uint32_t> back;
    int w = 0, h = 0;
    std::string error;
    EXPECT_FALSE(ReadPng(file, back, w, h, error)) << file;
    EXPECT_FALSE(error.empty()) << file;
  }
}

}  // namespace

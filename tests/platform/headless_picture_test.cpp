/*
 * Compares what is drawn on a headless screen with a picture file, and two parts of a screen with
 * each other. The comparison takes only the path of the reference, so a screen must be running
 * when it is called, and it is judged as drawn at that moment. With no reference there, the first
 * call writes one and fails, and later calls compare against it; two tests rely on that first
 * failing call to make their reference.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/graph.h"
#include "support/png_reader.h"
#include "support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;
using kurvex_test::HeadlessScreen;
using kurvex_test::ScreenMatchesPicture;

TEST(HeadlessPicture, MissingReferenceIsWrittenAndTheComparisonFails) {
  const fs::path ref = kurvex_test::ScratchDir() / "refs" / "dot.png";
  HeadlessScreen screen("", VGA);
  PutPixel(10, 10, 12);
  const testing::AssertionResult first = ScreenMatchesPicture(ref.string());
  EXPECT_FALSE(first);
  EXPECT_NE(std::string(first.message()).find("wrote"), std::string::npos) << first.message();
  // Without the file the second comparison would only write it again, so the test stops here if it
  // is absent.
  ASSERT_TRUE(fs::exists(ref));
  // Once it is there, the same screen matches it.
  EXPECT_TRUE(ScreenMatchesPicture(ref.string()));
}

TEST(HeadlessPicture, MismatchWritesTheActualPictureAndNamesTheFirstDifference) {
  const fs::path ref = kurvex_test::ScratchDir() / "line.png";
  HeadlessScreen screen("", EGA);
  EXPECT_FALSE(ScreenMatchesPicture(ref.string()));  // writes the reference: an empty screen
  // Of the two changed pixels, (37, 21) comes first whether the screen is searched by rows or by
  // columns, so the message must name it and not (50, 30).
  PutPixel(37, 21, 14);
  PutPixel(50, 30, 14);
  const testing::AssertionResult r = ScreenMatchesPicture(ref.string());
  EXPECT_FALSE(r);
  EXPECT_NE(std::string(r.message()).find("(37, 21)"), std::string::npos) << r.message();
  const fs::path actual = ref.parent_path() / "line-actual.png";
  ASSERT_TRUE(fs::exists(actual));
  std::vector<uint32_t> rgb;
  int w = 0, h = 0;
  std::string error;
  ASSERT_TRUE(ReadPng(actual.string(), rgb, w, h, error)) << error;
  EXPECT_EQ(h, 350);
  // Pixels lie row by row, 640 to a row, so (37, 21) is entry 21 * 640 + 37 = 13477.
  EXPECT_EQ(rgb[21 * 640 + 37], PaletteRGB(14));
}

TEST(HeadlessPicture, PictureOfAnotherSizeNeverMatches) {
  const fs::path ref = kurvex_test::ScratchDir() / "size.png";
  {
    // The block ends the CGA screen before the VGA one starts. Both screens are blank, so the size
    // is what the second comparison has to fail on.
    HeadlessScreen cga("", CGA);
    EXPECT_FALSE(ScreenMatchesPicture(ref.string()));
  }
  HeadlessScreen vga("", VGA);
  const testing::AssertionResult r = ScreenMatchesPicture(ref.string());
  EXPECT_FALSE(r);
  EXPECT_NE(std::string(r.message()).find("640x480"), std::string::npos) << r.message();
}

TEST(HeadlessPicture, RectangleHelpersSeeWhatWasDrawn) {
  HeadlessScreen screen("", VGA);
  const kurvex_test::PageSnapshot before = screen.Snapshot();
  SetFillStyle(SolidFill, 4);
  Bar(100, 50, 109, 59);
  // Both corners belong to the rectangle: columns 100 to 109 and rows 50 to 59 make 10 * 10 = 100
  // pixels.
  EXPECT_EQ(screen.CountColor({100, 50, 109, 59}, 4), 100);
  EXPECT_TRUE(screen.AllColor({100, 50, 109, 59}, 4));
  // The same count over the whole screen shows that the bar painted nothing outside its rectangle.
  EXPECT_EQ(screen.CountColor({0, 0, 639, 479}, 4), 100);
  const auto first = screen.FirstDifference(before);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->X, 100);
  EXPECT_EQ(first->Y, 50);
  // This area stops at column 99, just left of the bar, so the change must not be seen.
  EXPECT_FALSE(screen.FirstDifference(before, {0, 0, 99, 479}).has_value());
  // Two equal blocks compare equal; shifted by one they do not.
  Bar(200, 50, 209, 59);
  EXPECT_FALSE(screen.FirstDifference({100, 50, 109, 59}, {200, 50}).has_value());
  // Shifted by one, the second block covers columns 201 to 210. Column 210 is background while its
  // partner, column 109, is filled.
  EXPECT_TRUE(screen.FirstDifference({100, 50, 109, 59}, {201, 50}).has_value());
}

}  // namespace

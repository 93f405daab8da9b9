// F12's screenshots: the visible screen as the next free kurvex-NNNN.png,
// nothing on the screen changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/graph.h"
#include "pictures/screenshot.h"
#include "support/executable.h"
#include "support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(Screenshot, NamesCountUpFromTheFirstFreeNumber) {
  struct Case {
    const char* What;
    std::vector<int> Existing;
    std::vector<std::string> Written;  // by three shots in a row
  };
  const Case cases[] = {
      {"an empty directory", {}, {"kurvex-0001.png", "kurvex-0002.png", "kurvex-0003.png"}},
      {"gaps are filled first", {1, 3}, {"kurvex-0002.png", "kurvex-0004.png", "kurvex-0005.png"}},
      {"a run of taken names", {1, 2, 3, 4}, {"kurvex-0005.png", "kurvex-0006.png", "kurvex-0007.png"}},
  };
  for (const Case& c : cases) {
    const fs::path dir = kurvex_test::ScratchDir();
    // The taken names hold plain text rather than a picture, so a number counts as used by the
    // mere existence of its file, and the text shows later whether a shot wrote over it.
    for (int n : c.Existing) std::ofstream(dir / ScreenshotName(n)) << "kept";
    kurvex_test::HeadlessScreen screen;
    // Each shot's own file takes up a number, so the next one moves on: with 1 and 3 present, the
    // shots get 2, then 4 because 3 is taken, then 5.
    for (const std::string& expected : c.Written) {
      std::string error;
      EXPECT_EQ(WriteNextScreenshot(VisibleFrame(), dir.string(), error), expected) << c.What << ": " << error;
    }
    for (int n : c.Existing) EXPECT_EQ(kurvex_test::ReadText(dir / ScreenshotName(n)), "kept") << c.What;
  }
}

TEST(Screenshot, TheFileHoldsTheVisibleScreenAndTheScreenIsUntouched) {
  const fs::path dir = kurvex_test::ScratchDir();
  kurvex_test::HeadlessScreen screen;
  SetColor(14);
  Line(10, 20, 300, 200);
  SetFillStyle(SolidFill, 4);
  Bar(400, 300, 500, 400);
  const kurvex_test::PageSnapshot before = screen.Snapshot();
  std::string error;
  const std::string name = WriteNextScreenshot(VisibleFrame(), dir.string(), error);
  ASSERT_EQ(name, "kurvex-0001.png") << error;
  EXPECT_FALSE(screen.FirstDifference(before).has_value());
  const kurvex_test::Picture shot = kurvex_test::ReadPicture(dir / name);
  ASSERT_EQ(shot.Width, screen.Width());
  ASSERT_EQ(shot.Height, screen.Height());
  // The screen holds palette indices and the picture RGB, so each index goes through the palette
  // first. The first mismatch ends the test, which keeps a wrong picture from logging a failure
  // per pixel.
  for (int y = 0; y < shot.Height; ++y)
    for (int x = 0; x < shot.Width; ++x)
      if (shot.At(x, y) != PaletteRGB(screen.Pixel(x, y))) {
        ADD_FAILURE() << "pixel " << x << "," << y << " differs";
        return;
      }
  // A point inside the bar, which spans 400 to 500 across and 300 to 400 down in colour 4: it
  // proves the drawing reached the picture.
  EXPECT_EQ(shot.At(450, 350), PaletteRGB(4));
}

TEST(Screenshot, AnUnwritableDirectorySaysWhyAndLeavesNothing) {
  const fs::path dir = kurvex_test::ScratchDir();
  kurvex_test::HeadlessScreen screen;
  std::string error;
  EXPECT_EQ(WriteNextScreenshot(VisibleFrame(), (dir / "missing").string(), error), "");
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  // Neither a partial file nor the absent subdirectory may have been created.
  EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace

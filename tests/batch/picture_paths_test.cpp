// One screen, one picture: a batch run, a script's shot, --screenshot at the
// end of a script and the window's F12 writer give the same pixels for every
// kind of plot in every mode; --scale and --aspect make each screen pixel a
// block of them; EGA and CGA pictures say the shape of their pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pictures/screenshot.h"
#include "support/batch_keys.h"
#include "support/executable.h"
#include "support/headless_fixture.h"
#include "support/program_harness.h"

namespace {

namespace fs = std::filesystem;
using kurvex_test::Picture;
using kurvex_test::ReadPicture;

// The value of a picture's pHYs chunk as "X:Y", or "" without one.
std::string PhysOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto word = [&b](size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
  };
  for (size_t at = 8; at + 8 <= b.size();) {
    const uint32_t length = word(at);
    if (b.compare(at + 4, 4, "pHYs") == 0) return std::to_string(word(at + 8)) + ":" + std::to_string(word(at + 12));
    at += 12 + length;
  }
  return "";
}

size_t Differing(const Picture& a, const Picture& b) {
  if (a.Width != b.Width || a.Height != b.Height) return SIZE_MAX;
  size_t n = 0;
  for (size_t i = 0; i < a.Rgb.size(); ++i) n += a.Rgb[i] != b.Rgb[i];
  return n;
}

struct Plot {
  const char* What;
  std::vector<std::string> Options;
};

const Plot Plots[] = {
    {"a curve", {"--plot", "Y=SIN(X)"}},
    {"inequalities", {"--plot", "Y<=3*SIN(X)", "--plot", "Y>X^2/4+2"}},
    {"a polar rose", {"--plot", "R=8*SIN(4*T)"}},
    {"a surface", {"--3d", "--plot", "Z=SIN(X)*COS(Y)"}},
};

const char* const Modes[] = {"VGA", "EGA", "CGA"};

TEST(PicturePaths, BatchShotScreenshotAndF12GiveTheSamePixels) {
  for (const Plot& plot : Plots) {
    for (const char* mode : Modes) {
      const std::string what = std::string(plot.What) + " on " + mode;
      const std::string keys = kurvex_test::BatchKeys(plot.Options);  // before the directory is made afresh
      const fs::path dir = kurvex_test::ScratchDir();
      std::vector<std::string> batch = {"--headless"};
      batch.insert(batch.end(), plot.Options.begin(), plot.Options.end());
      batch.insert(batch.end(), {"--screenshot", "batch.png", mode});
      const kurvex_test::Outcome b = kurvex_test::RunKurvex(dir, batch);
      ASSERT_EQ(b.ExitCode, 0) << what << ": " << b.Err;

      kurvex_test::WriteText(dir / "plot.script", keys + "shot shot.png\n");
      const kurvex_test::Outcome s =
          kurvex_test::RunKurvex(dir, {"--headless", "--script", "plot.script", "--screenshot", "end.png", mode});
      ASSERT_EQ(s.ExitCode, 0) << what << ": " << s.Err;

      // F12 in the window writes the frame it shows through the same writer.
      const ProgramRun run = RunProgram(keys, {mode});
      ASSERT_TRUE(run.Headless != nullptr && run.Headless->HasFinalScreen()) << what;
      std::string error;
      const std::string name = WriteNextScreenshot(run.Headless->FinalScreen().View(), dir.string(), error);
      ASSERT_EQ(name, "kurvex-0001.png") << what << ": " << error;

      const Picture reference = ReadPicture(dir / "batch.png");
      ASSERT_EQ(reference.Width, 640) << what;
      const std::string phys = std::string(mode) == "EGA" ? "48:35" : std::string(mode) == "CGA" ? "12:5" : "";
      for (const char* file : {"batch.png", "shot.png", "end.png", "kurvex-0001.png"}) {
        EXPECT_EQ(Differing(ReadPicture(dir / file), reference), 0u) << what << ": " << file << " in " << dir;
        EXPECT_EQ(PhysOf(dir / file), phys) << what << ": " << file;
      }
    }
  }
}

// Every pixel of a shaped picture is the screen pixel it stands for: column
// x / scale, and row y * height / pictureHeight.
void ExpectShapedFrom(const Picture& shaped, const Picture& plain, int scale, int height, const std::string& what) {
  ASSERT_EQ(shaped.Width, plain.Width * scale) << what;
  ASSERT_EQ(shaped.Height, height) << what;
  size_t wrong = 0;
  for (int y = 0; y < shaped.Height; ++y) {
    const int from = int((long long)y * plain.Height / shaped.Height);
    for (int x = 0; x < shaped.Width; ++x) wrong += shaped.At(x, y) != plain.At(x / scale, from);
  }
  EXPECT_EQ(wrong, 0u) << what;
  // Rows are repeated evenly: each screen row as often as any other, or once more.
  std::vector<int> repeats(size_t(plain.Height), 0);
  for (int y = 0; y < shaped.Height; ++y) ++repeats[size_t((long long)y * plain.Height / shaped.Height)];
  const auto [least, most] = std::minmax_element(repeats.begin(), repeats.end());
  EXPECT_LE(*most - *least, 1) << what;
  EXPECT_GE(*least, 1) << what;
}

TEST(PicturePaths, ScaleAndAspectMakeBlocksOfTheScreensPixels) {
  struct Case {
    std::vector<std::string> Shape;
    int Scale;
    bool FourByThree;
  };
  const Case cases[] = {
      {{"--scale", "3"}, 3, false},
      {{"--aspect", "4:3"}, 1, true},
      {{"--scale=2", "--aspect=4:3"}, 2, true},
  };
  for (const char* mode : Modes) {
    const fs::path dir = kurvex_test::ScratchDir();
    const std::vector<std::string> plot = {"--headless", "--plot", "Y>X^2/4-3", "--plot", "R=5*SIN(3*T)"};
    std::vector<std::string> args = plot;
    args.insert(args.end(), {"--screenshot", "plain.png", mode});
    ASSERT_EQ(kurvex_test::RunKurvex(dir, args).ExitCode, 0) << mode;
    const Picture plain = ReadPicture(dir / "plain.png");
    for (const Case& c : cases) {
      std::string what = std::string(mode);
      for (const std::string& s : c.Shape) what += " " + s;
      args = plot;
      args.insert(args.end(), c.Shape.begin(), c.Shape.end());
      args.insert(args.end(), {"--screenshot", "shaped.png", mode});
      const kurvex_test::Outcome o = kurvex_test::RunKurvex(dir, args);
      ASSERT_EQ(o.ExitCode, 0) << what << ": " << o.Err;
      const int height = c.FourByThree ? 480 * c.Scale : plain.Height * c.Scale;
      ExpectShapedFrom(ReadPicture(dir / "shaped.png"), plain, c.Scale, height, what);
      // At 4:3 the pixels are square; scaled alone they keep the screen's shape.
      const bool square = c.FourByThree || std::string(mode) == "VGA";
      EXPECT_EQ(PhysOf(dir / "shaped.png").empty(), square) << what;
    }
    // A script's shot and its --screenshot take the same shape.
    kurvex_test::WriteText(dir / "title.script", "shot shot.png\n");
    const kurvex_test::Outcome s = kurvex_test::RunKurvex(
        dir, {"--headless", "--script", "title.script", "--scale", "2", "--screenshot", "end.png", mode});
    ASSERT_EQ(s.ExitCode, 0) << mode << ": " << s.Err;
    const Picture shot = ReadPicture(dir / "shot.png");
    EXPECT_EQ(shot.Width, 1280) << mode;
    EXPECT_EQ(Differing(shot, ReadPicture(dir / "end.png")), 0u) << mode;
  }
}

TEST(PicturePaths, ABadShapeIsRefusedBeforeAnythingRuns) {
  struct Case {
    std::vector<std::string> Args;
    const char* Says;
  };
  const Case cases[] = {
      {{"--scale", "0"}, "--scale 0: give a whole number from 1 to 8"},
      {{"--scale", "9"}, "from 1 to 8"},
      {{"--scale", "2.5"}, "from 1 to 8"},
      {{"--scale", "12"}, "from 1 to 8"},
      {{"--scale", "x"}, "from 1 to 8"},
      {{"--aspect", "16:9"}, "--aspect 16:9: the one shape is 4:3"},
      {{"--aspect", "4:3", "--headless"}, "give one"},  // no picture to shape
  };
  for (const Case& c : cases) {
    const fs::path dir = kurvex_test::ScratchDir();
    std::vector<std::string> args = c.Args;
    const bool withPicture = std::string(c.Says) != "give one";
    if (withPicture) args.insert(args.end(), {"--headless", "--plot", "Y=X", "--screenshot", "p.png"});
    const kurvex_test::Outcome o = kurvex_test::RunKurvex(dir, args);
    EXPECT_EQ(o.ExitCode, 2) << c.Says;
    EXPECT_NE(o.Err.find(c.Says), std::string::npos) << o.Err;
    EXPECT_FALSE(fs::exists(dir / "p.png")) << c.Says;
  }
}

}  // namespace

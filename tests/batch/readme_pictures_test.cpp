// The README's pictures are what the commands it gives for them draw today:
// each command is run and its picture compared with the one in docs/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/executable.h"
#include "support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  const char* File;
  std::vector<std::string> Args;  // before --screenshot FILE and the adapter
};

TEST(ReadmePictures, EachIsWhatItsCommandDraws) {
  const fs::path dir = kurvex_test::ScratchDir();
  const Case cases[] = {
      {"start-vga.png", {"--headless", "VGA"}},
      {"start-ega.png", {"--headless", "EGA"}},
      {"start-cga.png", {"--headless", "CGA"}},
      {"plot-asymptote.png", {"--headless", "--plot", "Y=TAN(X)", "VGA"}},
      {"plot-inequality.png", {"--headless", "--plot", "Y<=3*SIN(X)", "--plot", "Y>X^2/4+2", "VGA"}},
      {"plot-rose.png",
       {"--headless", "--set", "XIntervals=2", "--set", "YIntervals=2", "--plot", "R=8*SIN(4*T)", "VGA"}},
      {"plot-surface.png",
       {"--headless", "--3d", "--set", "SampleInterval=1", "--set", "ZMin=-5", "--set", "ZMax=5", "--plot",
        "Z=3*SIN(X/2)*COS(Y/2)", "VGA"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.Args;
    args.insert(args.end() - 1, {"--screenshot", c.File});
    const kurvex_test::Outcome o = kurvex_test::RunKurvex(dir, args);
    ASSERT_EQ(o.ExitCode, 0) << c.File << ": " << o.Err;
    const kurvex_test::Picture drawn = kurvex_test::ReadPicture(dir / c.File);
    const fs::path reference = fs::path(KURVEX_SOURCE_DIR) / "docs" / c.File;
    EXPECT_TRUE(kurvex_test::MatchesPicture(reference.string(), drawn.Rgb, drawn.Width, drawn.Height)) << c.File;
  }
}

}  // namespace

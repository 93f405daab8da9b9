// Batch pictures of every kind of plot, graph style, inequality and screen,
// made by the executable and compared byte for byte with the committed ones
// in tests/data/batch-pictures. A missing reference is written there and the
// test fails so that a person can look at it; a picture that differs is
// written beside its reference as NAME-actual.png, and the first differing
// pixel is named.
//
// After a change that is meant to change pictures, write them all anew with
//     cmake --build build --target update-batch-pictures
// (which runs this test with KURVEX_UPDATE_PICTURES=1) and look at the diff.
// KURVEX_PICTURES_BINARY=path checks another build against the references.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/executable.h"
#include "support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  const char* Name;
  std::vector<std::string> Args;  // before --screenshot and the mode
};

const std::vector<Case> Cases = {
    {"title", {}},
    {"sine", {"--plot", "Y=SIN(X)"}},
    {"tangent-asymptotes", {"--plot", "Y=TAN(X)"}},
    {"line-style", {"--style", "line", "--plot", "Y=1/X"}},
    {"points-style", {"--style", "points", "--plot", "Y=X^2/4-3"}},
    {"x-of-y-and-inequality", {"--plot", "X=Y^2/4", "--plot", "X<Y"}},
    {"inequalities", {"--plot", "Y<=3*SIN(X)", "--plot", "Y>X^2/4+2"}},
    {"half-planes", {"--plot", "Y>=X", "--plot", "Y<-X"}},
    {"polar-rose", {"--set", "XIntervals=2", "--set", "YIntervals=2", "--plot", "R=8*SIN(4*T)"}},
    {"polar-degrees", {"--set", "Radians=0", "--set", "StartAngle=0", "--set", "EndAngle=720", "--plot", "R=T/100"}},
    {"polar-inequality-points", {"--style", "points", "--plot", "R<2+COS(3*T)"}},
    {"surface", {"--3d", "--plot", "Z=SIN(X)*COS(Y)"}},
    {"surface-fine",
     {"--3d", "--set", "SampleInterval=1", "--set", "ZMin=-5", "--set", "ZMax=5", "--plot", "Z=3*SIN(X/2)*COS(Y/2)"}},
    {"curves-in-3d", {"--3d", "--plot", "Y=SIN(X)", "--plot", "X>Y^2/4", "--plot", "R=3"}},
    {"dots-steps-random",
     {"--set", "DotsOn=1", "--set", "XMin=-3", "--set", "XMax=7", "--set", "YIntervals=0.5", "--plot", "Y=INT(X)",
      "--plot", "Y=RANDOM(X)"}},
};

fs::path ReferenceDir() { return fs::path(KURVEX_SOURCE_DIR) / "tests" / "data" / "batch-pictures"; }

std::string Binary() {
  const char* other = std::getenv("KURVEX_PICTURES_BINARY");
  return other != nullptr && *other != '\0' ? std::string(other) : std::string(KURVEX_BINARY);
}

std::vector<char> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where two pictures first differ, for the failure message.
std::string FirstDifference(const fs::path& made, const fs::path& reference) {
  const kurvex_test::Picture a = kurvex_test::ReadPicture(made), b = kurvex_test::ReadPicture(reference);
  if (a.Width != b.Width || a.Height != b.Height) {
    return "the size differs: " + std::to_string(a.Width) + "x" + std::to_string(a.Height) + " against " +
           std::to_string(b.Width) + "x" + std::to_string(b.Height);
  }
  for (int y = 0; y < a.Height; ++y) {
    for (int x = 0; x < a.Width; ++x) {
      if (a.At(x, y) != b.At(x, y)) {
        char text[96];
        std::snprintf(text, sizeof text, "first differing pixel (%d, %d): 0x%06X against 0x%06X", x, y,
                      unsigned(a.At(x, y)), unsigned(b.At(x, y)));
        return text;
      }
    }
  }
  return "every pixel is the same, the bytes of the file are not";
}

class BatchPictures : public testing::TestWithParam<const char*> {};

TEST_P(BatchPictures, MatchTheCommittedReferences) {
  const std::string mode = GetParam();
  const bool update = std::getenv("KURVEX_UPDATE_PICTURES") != nullptr;
  const fs::path dir = kurvex_test::ScratchDir();
  std::error_code ec;
  fs::create_directories(ReferenceDir(), ec);
  for (const Case& c : Cases) {
    std::string name = mode + "-" + c.Name;
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::vector<std::string> argv = {Binary(), "--headless"};
    argv.insert(argv.end(), c.Args.begin(), c.Args.end());
    argv.insert(argv.end(), {"--screenshot", "picture.png", mode});
    const kurvex_test::Outcome run = kurvex_test::RunIn(dir, argv);
    ASSERT_EQ(run.ExitCode, 0) << name << ": " << run.Err;
    const fs::path made = dir / "picture.png";
    const fs::path reference = ReferenceDir() / (name + ".png");
    const fs::path actual = ReferenceDir() / (name + "-actual.png");
    fs::remove(actual, ec);
    if (update || !fs::exists(reference)) {
      fs::copy_file(made, reference, fs::copy_options::overwrite_existing, ec);
      ASSERT_FALSE(ec) << "cannot write " << reference << ": " << ec.message();
      if (!update) ADD_FAILURE() << name << ": no reference yet; written to " << reference << " for a person to look at";
      continue;
    }
    if (Bytes(made) == Bytes(reference)) continue;
    fs::copy_file(made, actual, fs::copy_options::overwrite_existing, ec);
    ADD_FAILURE() << name << " differs from " << reference << " (written as " << actual
                  << "): " << FirstDifference(made, reference);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, BatchPictures, testing::Values("VGA", "EGA", "CGA"));

}  // namespace

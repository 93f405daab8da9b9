// F12 in a real window, on a virtual X server (tests/batch/f12_window_test.sh).
#include <gtest/gtest.h>

#include <filesystem>

#include "support/executable.h"
#include "support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowScreenshot, F12WritesNumberedPicturesWithoutTheProgramSeeingIt) {
  const fs::path script = fs::path(KURVEX_SOURCE_DIR) / "tests" / "batch" / "f12_window_test.sh";
  const kurvex_test::Outcome o = kurvex_test::RunIn(kurvex_test::ScratchDir(), {"bash", script.string(), KURVEX_BINARY});
  if (o.ExitCode == 77) GTEST_SKIP() << o.Out;
  EXPECT_EQ(o.ExitCode, 0) << o.Out << o.Err;
}

}  // namespace

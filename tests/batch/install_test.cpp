// What installation delivers: a manual page that renders cleanly, a desktop
// entry that validates, and a complete install tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/executable.h"
#include "support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;

// The executable is built at the top of the build tree.
const fs::path BuildDir = fs::path(KURVEX_BINARY).parent_path();

TEST(Install, ManualPageRendersWithoutWarnings) {
  if (!kurvex_test::HaveTool("man")) GTEST_SKIP() << "man is not installed";
  const fs::path dir = kurvex_test::ScratchDir();
  const kurvex_test::Outcome o =
      kurvex_test::RunIn(dir, {"env", "LC_ALL=C.UTF-8", "MANWIDTH=200", "man", "--warnings", "-l",
                              (BuildDir / "kurvex.1").string()});
  EXPECT_EQ(o.ExitCode, 0) << o.Err;
  EXPECT_EQ(o.Err, "");
  // Every option of the command line and every palette byte is documented.
  for (const char* word : {"--headless", "--script", "--screenshot", "--plot", "--set", "--style", "--3d",
                           "--version", "SampleInterval", "DotsOn", "EGAVGA.PAL", "CGA.PAL", "MenuHighlight2",
                           "StatusBackground", "AxisColor", "BackgroundColor", "idle", "F12", "Alt+G", "Alt+Enter",
                           "closing the window", "KURVEX_KEYLOG", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "ENVIRONMENT",
                           "FILES", "EXIT STATUS", "SEE ALSO", "kurvex-0001.png", "\u2261 menu", "GraphColor", "README.md"}) {
    EXPECT_NE(o.Out.find(word), std::string::npos) << word;
  }
  EXPECT_EQ(o.Out.find("@"), std::string::npos) << "a placeholder was left unfilled";
}

TEST(Install, DesktopEntryValidates) {
  if (!kurvex_test::HaveTool("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate is not installed";
  const kurvex_test::Outcome o = kurvex_test::RunIn(
      kurvex_test::ScratchDir(), {"desktop-file-validate", (BuildDir / "kurvex.desktop").string()});
  EXPECT_EQ(o.ExitCode, 0) << o.Out << o.Err;
  EXPECT_EQ(o.Out + o.Err, "") << "no errors, warnings or hints";
}

// Every file the manual names under /usr is one the installation puts there.
TEST(Install, TheFilesTheManualNamesAreInstalled) {
  if (!kurvex_test::HaveTool("man") || !kurvex_test::HaveTool("cmake")) GTEST_SKIP() << "man or cmake is missing";
  const fs::path dir = kurvex_test::ScratchDir();
  const kurvex_test::Outcome page = kurvex_test::RunShell(
      dir, "LC_ALL=C.UTF-8 MANWIDTH=1000 man -l " + kurvex_test::ShellQuoted((BuildDir / "kurvex.1").string()));
  ASSERT_EQ(page.ExitCode, 0) << page.Err;
  const fs::path prefix = dir / "prefix";
  ASSERT_EQ(kurvex_test::RunIn(dir, {"cmake", "--install", BuildDir.string(), "--prefix", prefix.string()}).ExitCode, 0);
  int named = 0;
  for (size_t at = page.Out.find("/usr/"); at != std::string::npos; at = page.Out.find("/usr/", at + 1)) {
    const size_t end = page.Out.find_first_of(" \n),", at);
    const std::string path = page.Out.substr(at + 5, end - at - 5);
    if (path.find('.') == std::string::npos) continue;  // a directory named in passing
    if (path.find("kurvex-window.so") != std::string::npos && !fs::exists(BuildDir / "kurvex-window.so")) continue;
    EXPECT_TRUE(fs::exists(prefix / path)) << "the manual names /usr/" << path;
    ++named;
  }
  EXPECT_GE(named, 2) << "the window module and the README";
}

// The package's changelog is dated by a commit, not by the build: the same
// tree makes the same package.
TEST(Install, TheChangelogIsDatedByACommit) {
  if (!kurvex_test::HaveTool("git") || std::getenv("SOURCE_DATE_EPOCH") != nullptr) GTEST_SKIP();
  const kurvex_test::Outcome log = kurvex_test::RunIn(
      kurvex_test::ScratchDir(), {"git", "-C", KURVEX_SOURCE_DIR, "log", "-n", "50", "--format=%cD"});
  if (log.ExitCode != 0) GTEST_SKIP() << "not a Git checkout";
  const std::string changelog = kurvex_test::ReadText(BuildDir / "changelog");
  const size_t at = changelog.rfind("  ");
  ASSERT_NE(at, std::string::npos) << changelog;
  const std::string date = changelog.substr(at + 2, changelog.find('\n', at) - at - 2);
  EXPECT_NE(log.Out.find(date), std::string::npos) << date << " is the date of none of the last commits";
}

TEST(Install, InstallTreeIsCompleteAndTheProgramRunsFromIt) {
  if (!kurvex_test::HaveTool("cmake")) GTEST_SKIP() << "cmake is not installed";
  const fs::path dir = kurvex_test::ScratchDir();
  const fs::path prefix = dir / "prefix";
  const kurvex_test::Outcome o =
      kurvex_test::RunIn(dir, {"cmake", "--install", BuildDir.string(), "--prefix", prefix.string()});
  ASSERT_EQ(o.ExitCode, 0) << o.Err;
  for (const char* file : {"bin/kurvex", "share/applications/kurvex.desktop", "share/man/man1/kurvex.1.gz",
                           "share/doc/kurvex/copyright", "share/doc/kurvex/changelog.gz",
                           "share/doc/kurvex/README.md"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  }
  for (int size : {64, 128, 256}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const kurvex_test::Picture icon = kurvex_test::ReadPicture(prefix / "share/icons/hicolor" / name / "apps/kurvex.png");
    EXPECT_EQ(icon.Width, size) << name;
    EXPECT_EQ(icon.Height, size) << name;
    // Drawn, not blank: the background, the axes, the hatching and the curve.
    std::vector<uint32_t> colours;
    for (uint32_t c : icon.Rgb)
      if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
    EXPECT_GE(colours.size(), 4u) << name;
  }
  const kurvex_test::Outcome run = kurvex_test::RunIn(
      dir, {(prefix / "bin/kurvex").string(), "--headless", "--plot", "Y=X", "--screenshot", "installed.png"});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_TRUE(fs::is_regular_file(dir / "installed.png"));
  if (fs::exists(BuildDir / "kurvex-window.so")) {
    // The installed program finds its window module beside its bin directory:
    // on SDL's off-screen driver it opens the window and waits for keys until stopped.
    ASSERT_TRUE(fs::is_regular_file(prefix / "lib/kurvex/kurvex-window.so"));
    const kurvex_test::Outcome window = kurvex_test::RunIn(
        dir, {"env", "DISPLAY=:nowhere", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "timeout", "2",
              (prefix / "bin/kurvex").string(), "VGA"});
    EXPECT_EQ(window.ExitCode, 124) << window.Err;
  }
}

}  // namespace

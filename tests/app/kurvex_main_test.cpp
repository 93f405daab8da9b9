// The program as a user starts it: the real executable, its exit codes, its
// messages and the pictures it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/png.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int ExitCode = -1;
  std::string Out, Err;
};

fs::path Scratch() {
  const fs::path dir = fs::temp_directory_path() / "kurvex-main-tests" /
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::create_directories(dir);
  return dir;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the executable in the scratch directory (where the palette file would go).
Outcome RunKurvexBinary(const std::string& arguments, const std::string& environment = "") {
  const fs::path dir = Scratch();
  const std::string command = "cd '" + dir.string() + "' && " + environment + " '" + KURVEX_BINARY + "' " +
                              arguments + " >out.txt 2>err.txt </dev/null";
  const int status = std::system(command.c_str());
  Outcome o;
  o.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.Out = Slurp(dir / "out.txt");
  o.Err = Slurp(dir / "err.txt");
  return o;
}

TEST(KurvexMain, VersionAndHelpAnswerAndExitZero) {
  const Outcome version = RunKurvexBinary("--version");
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out, "kurvex 1.0.0\n");
  const Outcome help = RunKurvexBinary("--help");
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_NE(help.Out.find("--screenshot FILE"), std::string::npos) << help.Out;
}

TEST(KurvexMain, UnknownOptionIsExitCodeTwoWithAMessage) {
  const Outcome o = RunKurvexBinary("--headless --frobnicate");
  EXPECT_EQ(o.ExitCode, 2);
  EXPECT_NE(o.Err.find("unknown option --frobnicate"), std::string::npos) << o.Err;
}

TEST(KurvexMain, BadScriptLineStopsTheProgramAtStart) {
  std::ofstream(Scratch() / "bad.txt") << "key a\n# fine\nclick middle\n";
  const Outcome o = RunKurvexBinary("--headless --script bad.txt");
  EXPECT_EQ(o.ExitCode, 2);
  EXPECT_NE(o.Err.find("line 3"), std::string::npos) << o.Err;
  EXPECT_NE(o.Err.find("click middle"), std::string::npos) << o.Err;
  EXPECT_FALSE(fs::exists(Scratch() / "EGAVGA.PAL"));

  const Outcome missing = RunKurvexBinary("--headless --script nowhere.txt");
  EXPECT_EQ(missing.ExitCode, 2);
  EXPECT_NE(missing.Err.find("nowhere.txt"), std::string::npos) << missing.Err;
}

TEST(KurvexMain, WithoutADisplayAWindowRunSaysSoAndExitsOne) {
  const Outcome o = RunKurvexBinary("VGA", "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(o.ExitCode, 1);
  EXPECT_NE(o.Err.find("no display"), std::string::npos) << o.Err;
}

struct ScreenCase {
  const char* Adapter;
  int Width, Height;
};

TEST(KurvexMain, HeadlessRunEndsByItselfAndWritesTheScreenInTheChosenMode) {
  const ScreenCase cases[] = {{"VGA", 640, 480}, {"ega", 640, 350}, {"Cga", 640, 200}};
  for (const ScreenCase& c : cases) {
    const fs::path png = Scratch() / (std::string(c.Adapter) + ".png");
    fs::remove(png);
    const Outcome o = RunKurvexBinary(std::string("--headless --screenshot '") + png.string() + "' " + c.Adapter);
    EXPECT_EQ(o.ExitCode, 0) << c.Adapter << ": " << o.Err;
    std::vector<uint32_t> rgb;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(ReadPng(png.string(), rgb, w, h, error)) << c.Adapter << ": " << error;
    EXPECT_EQ(w, c.Width) << c.Adapter;
    EXPECT_EQ(h, c.Height) << c.Adapter;
    int distinct = 0;
    for (uint32_t p : rgb) distinct += p != rgb[0] ? 1 : 0;
    EXPECT_GT(distinct, 1000) << c.Adapter << ": the screen is blank";
  }
}

TEST(KurvexMain, ScriptShotsAreWrittenAndAFailedShotFailsTheRun) {
  std::ofstream(Scratch() / "shots.txt") << "shot first.png\nkey Enter\nshot second.png\n";
  const Outcome o = RunKurvexBinary("--headless --script shots.txt VGA");
  EXPECT_EQ(o.ExitCode, 0) << o.Err;
  EXPECT_TRUE(fs::exists(Scratch() / "first.png"));
  EXPECT_TRUE(fs::exists(Scratch() / "second.png"));

  std::ofstream(Scratch() / "unwritable.txt") << "shot no/such/dir/x.png\n";
  const Outcome failed = RunKurvexBinary("--headless --script unwritable.txt");
  EXPECT_EQ(failed.ExitCode, 1);
  EXPECT_NE(failed.Err.find("line 1"), std::string::npos) << failed.Err;
}

}  // namespace

// Bad batch input is refused before anything runs: a message on stderr, exit
// code 2, and no picture. A picture that cannot be written exits 1, as in
// every other run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/executable.h"
#include "support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  const char* What;
  std::vector<std::string> Args;
  const char* Picture;  // the file that must not appear, relative to the run's directory
  const char* Said;     // part of the message
};

void ExpectRefused(const fs::path& dir, const Case& c, int exitCode = 2) {
  const kurvex_test::Outcome o = kurvex_test::RunKurvex(dir, c.Args);
  EXPECT_EQ(o.ExitCode, exitCode) << c.What << ": " << o.Err;
  EXPECT_EQ(o.Err.rfind("kurvex: ", 0), 0u) << c.What << ": " << o.Err;
  EXPECT_NE(o.Err.find(c.Said), std::string::npos) << c.What << ": " << o.Err;
  std::error_code ec;
  EXPECT_FALSE(fs::exists(dir / c.Picture, ec)) << c.What;
  // Nor a half-written one beside it.
  for (const auto& entry : fs::directory_iterator(dir, ec))
    EXPECT_EQ(entry.path().extension(), ".txt") << c.What << ": left " << entry.path();
}

TEST(BatchRefusal, BadInputExitsTwoWithAMessageAndNoPicture) {
  const Case cases[] = {
      {"an unknown field", {"--headless", "--set", "XMinimum=1", "--plot", "Y=X", "--screenshot", "p.png"}, "p.png",
       "unknown setting \"XMinimum\""},
      {"a value that is not a number", {"--headless", "--set", "xmin=-5a", "--plot", "Y=X", "--screenshot", "p.png"},
       "p.png", "\"-5a\" is not a number"},
      {"a number beyond the program's reals",
       {"--headless", "--set", "YMax=1E99", "--plot", "Y=X", "--screenshot", "p.png"}, "p.png", "1E99"},
      {"a switch that is neither 0 nor 1",
       {"--headless", "--set", "DotsOn=2", "--plot", "Y=X", "--screenshot", "p.png"}, "p.png", "0 or 1"},
      {"NAME without =VALUE", {"--headless", "--set", "XMin", "--plot", "Y=X", "--screenshot", "p.png"}, "p.png",
       "NAME=VALUE"},
      {"a Z equation without --3d", {"--headless", "--plot", "Z=X*Y", "--screenshot", "p.png"}, "p.png", "--3d"},
      {"the sample interval without --3d",
       {"--headless", "--set", "SampleInterval=1", "--plot", "Y=X", "--screenshot", "p.png"}, "p.png", "--3d"},
      {"an equation that names no plot", {"--headless", "--plot", "Q=X", "--screenshot", "p.png"}, "p.png",
       "starts with Y, X, R or Z"},
      {"an unknown style", {"--headless", "--style", "dots", "--plot", "Y=X", "--screenshot", "p.png"}, "p.png",
       "smart, line or points"},
      {"--plot without --headless", {"--plot", "Y=X", "--screenshot", "p.png"}, "p.png", "--headless"},
      {"--plot without --screenshot", {"--headless", "--plot", "Y=X"}, "p.png", "--screenshot"},
      {"--set without --plot", {"--headless", "--set", "XMin=1", "--screenshot", "p.png"}, "p.png", "--plot"},
      {"an equation too wide for the entry line",
       {"--headless", "--plot", [] { std::string e = "Y=X"; for (int i = 0; i < 50; ++i) e += "+X"; return e; }(), "--screenshot", "p.png"}, "p.png", "too long"},
      {"a value below the program's reals", {"--headless", "--set", "XMin=1e-45", "--plot", "Y=X", "--screenshot",
       "p.png"}, "p.png", "\"1e-45\" is not a number the program can hold"},
      {"a plot letter without a relation", {"--headless", "--plot", "ysin(x)", "--screenshot", "p.png"}, "p.png",
       "Y has no relation: write Y=, Y>, Y>=, Y< or Y<="},
      {"an option without its value", {"--headless", "--screenshot", "p.png", "--plot"}, "p.png",
       "--plot needs an EQUATION"},
  };
  for (const Case& c : cases) ExpectRefused(kurvex_test::ScratchDir(), c);
}

// A directory that is missing or lets nobody in is found out before the run;
// one that refuses the file only at the end (a system directory, even for root)
// still leaves no picture. Either way the exit code is 1.
TEST(BatchRefusal, AnUnwritablePictureExitsOne) {
  const Case cases[] = {
      {"a directory that does not exist", {"--headless", "--plot", "Y=X", "--screenshot", "no/such/p.png"},
       "no/such/p.png", "cannot write into"},
      {"a directory as the picture", {"--headless", "--plot", "Y=X", "--screenshot", "."}, "p.png",
       "is a directory"},
  };
  for (const Case& c : cases) ExpectRefused(kurvex_test::ScratchDir(), c, 1);
  const fs::path dir = kurvex_test::ScratchDir();
  if (::geteuid() != 0) {
    fs::create_directory(dir / "locked");
    ::chmod((dir / "locked").c_str(), 0555);
    ExpectRefused(dir, {"a read-only directory",
                        {"--headless", "--plot", "Y=X", "--screenshot", "locked/p.png"},
                        "locked/p.png",
                        "cannot write"}, 1);
    ::chmod((dir / "locked").c_str(), 0755);
  }
  const kurvex_test::Outcome o =
      kurvex_test::RunKurvex(dir, {"--headless", "--plot", "Y=X", "--screenshot", "/proc/kurvex-batch-test.png"});
  EXPECT_EQ(o.ExitCode, 1) << o.Err;
  EXPECT_NE(o.Err.find("kurvex: "), std::string::npos) << o.Err;
  EXPECT_FALSE(fs::exists("/proc/kurvex-batch-test.png"));
}

}  // namespace

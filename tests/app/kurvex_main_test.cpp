// The program as a user starts it: the real executable, its exit codes, its
// messages and the pictures it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "launch/cmdline.h"
#include "launch/cmdline.h"
#include "support/png_reader.h"
#include "support/executable.h"
#include "support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;

using kurvex_test::Outcome;
using kurvex_test::RunKurvex;

TEST(KurvexMain, VersionAndHelpAnswerAndExitZero) {
  const fs::path dir = kurvex_test::ScratchDir();
  const Outcome version = RunKurvex(dir, {"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out, VersionText() + "\n");
  const Outcome help = RunKurvex(dir, {"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_NE(help.Out.find("--screenshot FILE"), std::string::npos) << help.Out;
}

TEST(KurvexMain, UnknownOptionIsExitCodeTwoWithAMessage) {
  const fs::path dir = kurvex_test::ScratchDir();
  const Outcome o = RunKurvex(dir, {"--headless", "--frobnicate"});
  EXPECT_EQ(o.ExitCode, 2);
  EXPECT_NE(o.Err.find("unknown option --frobnicate"), std::string::npos) << o.Err;
}

TEST(KurvexMain, BadScriptLineStopsTheProgramAtStart) {
  const fs::path dir = kurvex_test::ScratchDir();
  std::ofstream(dir / "bad.txt") << "key a\n# fine\nclick middle\n";
  const Outcome o = RunKurvex(dir, {"--headless", "--script", "bad.txt"});
  EXPECT_EQ(o.ExitCode, 2);
  EXPECT_NE(o.Err.find("line 3"), std::string::npos) << o.Err;
  EXPECT_NE(o.Err.find("click middle"), std::string::npos) << o.Err;
  EXPECT_FALSE(fs::exists(dir / "EGAVGA.PAL"));

  const Outcome missing = RunKurvex(dir, {"--headless", "--script", "nowhere.txt"});
  EXPECT_EQ(missing.ExitCode, 2);
  EXPECT_NE(missing.Err.find("nowhere.txt"), std::string::npos) << missing.Err;
}

TEST(KurvexMain, WithoutADisplayAWindowRunSaysSoAndExitsOne) {
  const fs::path dir = kurvex_test::ScratchDir();
  const Outcome o = kurvex_test::RunIn(dir, {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", KURVEX_BINARY, "VGA"});
  EXPECT_EQ(o.ExitCode, 1);
  EXPECT_NE(o.Err.find("no display"), std::string::npos) << o.Err;
}

TEST(KurvexMain, ARecordThatCannotBeMadeIsRefusedBeforeAnyWindowWithCodeTwo) {
  const fs::path dir = kurvex_test::ScratchDir();
  fs::create_directory(dir / "folder");
  for (const char* path : {"folder", "-", "missing/s.kvx"}) {
    const Outcome o = kurvex_test::RunIn(dir, {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", KURVEX_BINARY,
                                               "--record", path, "VGA"});
    EXPECT_EQ(o.ExitCode, 2) << path;
    EXPECT_EQ(o.Err.rfind("kurvex: --record: cannot write ", 0), 0u) << o.Err;
    EXPECT_EQ(o.Err.find("no display"), std::string::npos) << o.Err;
  }
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

TEST(KurvexMain, ARecordStartsWithTheAdapterAndThePaletteFilesTheRunFindsAndReplays) {
  const fs::path dir = kurvex_test::ScratchDir();
  std::ofstream(dir / "EGAVGA.PAL", std::ios::binary) << std::string("\x03\x00\x04\x01\x0e\x05\x0e\x00", 8);
  std::ofstream(dir / "CGA.PAL", std::ios::binary) << "short";
  // No window opens here, but the head is written before the window is asked for.
  const Outcome o = kurvex_test::RunIn(dir, {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", KURVEX_BINARY,
                                             "--record", "s.kvx", "ega"});
  EXPECT_EQ(o.ExitCode, 1) << o.Err;
  EXPECT_EQ(kurvex_test::ReadText(dir / "s.kvx"),
            "# " + VersionText() + ": a window session, replayed by kurvex --headless --script FILE\n"
            "adapter EGA\n"
            "palette EGAVGA.PAL 3 0 4 1 14 5 14 0\n"
            "palette CGA.PAL unreadable\n");
  // Replayed where no palette file is, the screen is the one the record's directory gives.
  fs::create_directory(dir / "elsewhere");
  const Outcome here = RunKurvex(dir, {"--headless", "--screenshot", "here.png", "EGA"});
  const Outcome there = RunKurvex(dir / "elsewhere", {"--headless", "--script", "../s.kvx", "--screenshot", "there.png", "VGA"});
  ASSERT_EQ(here.ExitCode, 0) << here.Err;
  ASSERT_EQ(there.ExitCode, 0) << there.Err;
  const kurvex_test::Picture a = kurvex_test::ReadPicture(dir / "here.png");
  const kurvex_test::Picture b = kurvex_test::ReadPicture(dir / "elsewhere" / "there.png");
  EXPECT_EQ(b.Height, 350);
  EXPECT_TRUE(a.Rgb == b.Rgb);
  EXPECT_FALSE(fs::exists(dir / "elsewhere" / "EGAVGA.PAL"));
  const Outcome plain = RunKurvex(dir / "elsewhere", {"--headless", "--screenshot", "plain.png", "EGA"});
  ASSERT_EQ(plain.ExitCode, 0) << plain.Err;
  EXPECT_FALSE(kurvex_test::ReadPicture(dir / "elsewhere" / "plain.png").Rgb == a.Rgb) << "the palette shows";
}

int PixelsUnlikeTheFirst(const std::vector<uint32_t>& rgb) {
  int n = 0;
  for (uint32_t p : rgb) n += p != rgb.front() ? 1 : 0;
  return n;
}

struct ScreenCase {
  const char* Adapter;
  int Width, Height;
};

TEST(KurvexMain, HeadlessRunEndsByItselfAndWritesTheScreenInTheChosenMode) {
  const fs::path dir = kurvex_test::ScratchDir();
  const ScreenCase cases[] = {{"VGA", 640, 480}, {"ega", 640, 350}, {"Cga", 640, 200}};
  for (const ScreenCase& c : cases) {
    const fs::path png = dir / (std::string(c.Adapter) + ".png");
    fs::remove(png);
    const Outcome o = RunKurvex(dir, {"--headless", "--screenshot", png.string(), c.Adapter});
    EXPECT_EQ(o.ExitCode, 0) << c.Adapter << ": " << o.Err;
    std::vector<uint32_t> rgb;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(ReadPng(png.string(), rgb, w, h, error)) << c.Adapter << ": " << error;
    EXPECT_EQ(w, c.Width) << c.Adapter;
    EXPECT_EQ(h, c.Height) << c.Adapter;
    EXPECT_GT(PixelsUnlikeTheFirst(rgb), 1000) << c.Adapter << ": the screen is blank";
  }
}

TEST(KurvexMain, ScreenshotAfterAConfirmedExitShowsTheLastScreen) {
  const fs::path dir = kurvex_test::ScratchDir();
  std::ofstream(dir / "exit.txt") << "key Enter\nkey x\nkey Y\n";
  const Outcome o = RunKurvex(dir, {"--headless", "--script", "exit.txt", "--screenshot", "last.png", "VGA"});
  EXPECT_EQ(o.ExitCode, 0) << o.Err;
  std::vector<uint32_t> rgb;
  int w = 0, h = 0;
  std::string error;
  ASSERT_TRUE(ReadPng((dir / "last.png").string(), rgb, w, h, error)) << error;
  EXPECT_EQ(h, 480);
  EXPECT_GT(PixelsUnlikeTheFirst(rgb), 1000) << "the screen is blank";
}

TEST(KurvexMain, ScriptShotsAreWrittenAndAFailedShotFailsTheRun) {
  const fs::path dir = kurvex_test::ScratchDir();
  std::ofstream(dir / "shots.txt") << "shot first.png\nkey Enter\nshot second.png\n";
  const Outcome o = RunKurvex(dir, {"--headless", "--script", "shots.txt", "VGA"});
  EXPECT_EQ(o.ExitCode, 0) << o.Err;
  EXPECT_TRUE(fs::exists(dir / "first.png"));
  EXPECT_TRUE(fs::exists(dir / "second.png"));

  std::ofstream(dir / "unwritable.txt") << "shot no/such/dir/x.png\n";
  const Outcome failed = RunKurvex(dir, {"--headless", "--script", "unwritable.txt"});
  EXPECT_EQ(failed.ExitCode, 1);
  EXPECT_NE(failed.Err.find("line 1"), std::string::npos) << failed.Err;
}

}  // namespace

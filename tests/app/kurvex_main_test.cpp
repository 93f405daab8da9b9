// The program as a user starts it: the real executable, its exit codes, its
// messages and the pictures it writes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "launch/cmdline.h"
#include "launch/process_guard.h"
#include "launch/recording.h"
#include "support/png_reader.h"
#include "support/executable.h"
#include "support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;

using kurvex_test::Outcome;
using kurvex_test::RunKurvex;

// Runs the built executable in scratch directories and judges it by what it leaves behind: exit
// code, captured output and the files in that directory. RunKurvex covers plain runs, while RunIn
// and RunShell serve where the environment or the descriptors must be set first. Code 2 stands for
// a command line, script or record path refused at the start, 1 for a display or a file that fails
// later. Two cases also call the launch functions inside the test process or a forked child, where
// their results can be seen directly.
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
  // The first line is a good command, yet the script is refused as a whole before the run leaves a
  // palette file behind.
  EXPECT_FALSE(fs::exists(dir / "EGAVGA.PAL"));

  const Outcome missing = RunKurvex(dir, {"--headless", "--script", "nowhere.txt"});
  EXPECT_EQ(missing.ExitCode, 2);
  EXPECT_NE(missing.Err.find("nowhere.txt"), std::string::npos) << missing.Err;
}

TEST(KurvexMain, WithoutADisplayAWindowRunSaysSoAndExitsOne) {
  const fs::path dir = kurvex_test::ScratchDir();
  // Both variables are removed so that the result does not depend on the desktop the tests run on.
  const Outcome o = kurvex_test::RunIn(dir, {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", KURVEX_BINARY, "VGA"});
  EXPECT_EQ(o.ExitCode, 1);
  EXPECT_NE(o.Err.find("no display"), std::string::npos) << o.Err;
}

TEST(KurvexMain, ARecordThatCannotBeMadeIsRefusedBeforeAnyWindowWithCodeTwo) {
  const fs::path dir = kurvex_test::ScratchDir();
  fs::create_directory(dir / "folder");
  // An existing directory, a bare dash, which is not taken for standard output, and a file in a
  // directory that does not exist.
  for (const char* path : {"folder", "-", "missing/s.kvx"}) {
    const Outcome o = kurvex_test::RunIn(dir, {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", KURVEX_BINARY,
                                               "--record", path, "VGA"});
    EXPECT_EQ(o.ExitCode, 2) << path;
    // A search from the end limited to position 0 can match only at the start, so the message must
    // come first.
    EXPECT_EQ(o.Err.rfind("kurvex: --record: cannot write ", 0), 0u) << o.Err;
    // This run would fail for want of a display too; code 2 without that message shows that the
    // record path is checked first.
    EXPECT_EQ(o.Err.find("no display"), std::string::npos) << o.Err;
  }
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

TEST(KurvexMain, ARecordStartsWithTheAdapterAndThePaletteFilesTheRunFindsAndReplays) {
  const fs::path dir = kurvex_test::ScratchDir();
  // The length is given because the bytes contain zeros: taken as a C string, the text would end
  // after the first byte. The same eight bytes stand in decimal in the palette line expected
  // below.
  std::ofstream(dir / "EGAVGA.PAL", std::ios::binary) << std::string("\x03\x00\x04\x01\x0e\x05\x0e\x00", 8);
  std::ofstream(dir / "CGA.PAL", std::ios::binary) << "short";
  std::string head;
  {
    kurvex_test::ScratchDirectory here;  // a directory of its own for the look at the palette files
    fs::current_path(dir);
    // The head is made in the test process, so the current directory decides which palette files
    // are found. The lower-case argument comes out as EGA.
    head = RecordHead(FindRunStart({"kurvex", "ega"}));
  }
  EXPECT_EQ(head, "# " + VersionText() + ": a recorded window session, replayed by kurvex --replay FILE\n"
                  "adapter EGA\n"
                  "palette EGAVGA.PAL 3 0 4 1 14 5 14 0\n"
                  "palette CGA.PAL unreadable\n");
  // A head with no session lines after it is already a record that can be replayed.
  std::ofstream(dir / "s.kvx", std::ios::binary) << head;
  // Replayed where no palette file is, the screen is the one the record's directory gives.
  fs::create_directory(dir / "elsewhere");
  const Outcome here = RunKurvex(dir, {"--headless", "--screenshot", "here.png", "EGA"});
  // The VGA argument gives way to the record's adapter line, which is why the picture is 350 lines
  // high and not 480.
  const Outcome there = RunKurvex(dir / "elsewhere", {"--replay", "../s.kvx", "--screenshot", "there.png", "VGA"});
  ASSERT_EQ(here.ExitCode, 0) << here.Err;
  ASSERT_EQ(there.ExitCode, 0) << there.Err;
  const kurvex_test::Picture a = kurvex_test::ReadPicture(dir / "here.png");
  const kurvex_test::Picture b = kurvex_test::ReadPicture(dir / "elsewhere" / "there.png");
  EXPECT_EQ(b.Height, 350);
  EXPECT_TRUE(a.Rgb == b.Rgb);
  EXPECT_FALSE(fs::exists(dir / "elsewhere" / "EGAVGA.PAL"));
  // The counterpart: the same adapter with neither palette file must look different, or the equal
  // pictures above would prove nothing.
  const Outcome plain = RunKurvex(dir / "elsewhere", {"--headless", "--screenshot", "plain.png", "EGA"});
  ASSERT_EQ(plain.ExitCode, 0) << plain.Err;
  EXPECT_FALSE(kurvex_test::ReadPicture(dir / "elsewhere" / "plain.png").Rgb == a.Rgb) << "the palette shows";
}

// Reporting a problem starts with --record: a run that cannot open its
// window, for want of a display or with one nobody answers at, leaves the
// record of the last session as it was.
TEST(KurvexMain, ARecordReplacesTheOldOneOnlyOnceTheWindowIsOpen) {
  const fs::path dir = kurvex_test::ScratchDir();
  std::string old = "# an earlier session\n";
  // This makes 21 + 28 * 15 = 441 bytes, enough for a cut or a partly overwritten file to show.
  for (int i = 0; i < 28; ++i) old += "idle\nkey Enter\n";
  struct Case {
    const char* What;
    std::vector<std::string> Env;
  };
  // The second case names the x11 driver so that SDL cannot turn to another one and open a window
  // after all.
  const Case cases[] = {
      {"no display", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"}},
      {"a display nobody answers at", {"-u", "WAYLAND_DISPLAY", "DISPLAY=:97.0", "SDL_VIDEODRIVER=x11"}},
  };
  for (const Case& c : cases) {
    std::ofstream(dir / "bug.kvx", std::ios::binary) << old;
    ::chmod((dir / "bug.kvx").c_str(), 0640);
    // env takes its options and assignments first and runs the first word after them, so the
    // program must follow the case's settings.
    std::vector<std::string> argv = {"env"};
    argv.insert(argv.end(), c.Env.begin(), c.Env.end());
    argv.insert(argv.end(), {KURVEX_BINARY, "--record", "bug.kvx", "VGA"});
    const Outcome o = kurvex_test::RunIn(dir, argv);
    EXPECT_EQ(o.ExitCode, 1) << c.What << ": " << o.Err;
    EXPECT_EQ(kurvex_test::ReadText(dir / "bug.kvx"), old) << c.What;
    struct stat st {};
    // A failed stat counts as mode 0, so a missing file fails here too. Mode 0640 differs from the
    // 0644 a new file gets under the common umask, which would betray a replacement.
    EXPECT_EQ(::stat((dir / "bug.kvx").c_str(), &st) == 0 ? st.st_mode & 0777 : 0, 0640u) << c.What;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory order is unspecified, hence the sort. A temporary file left by the failed start
    // would appear as a fourth name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"bug.kvx", "stderr.txt", "stdout.txt"})) << c.What;
  }
}

// With standard output and error closed when the program starts, no file it
// makes takes their numbers (and with them its messages).
TEST(KurvexMain, ClosedStandardDescriptorsAreHeldOpenOnDevNull) {
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child gives up its own descriptors, so the test process keeps its output. It answers
  // through the pipe and leaves by _exit, which skips the test program's exit handlers.
  if (child == 0) {
    ::close(1);
    ::close(2);
    OpenClosedStandardDescriptors();
    // open returns the lowest free number, so 1 or 2 here would mean that a standard descriptor
    // was still closed.
    const int made = ::open("/dev/zero", O_RDONLY);
    struct stat out {}, err {}, null {};
    // For device files st_rdev identifies the device, so equal values mean that both descriptors
    // are the null device.
    const bool onNull = ::fstat(1, &out) == 0 && ::fstat(2, &err) == 0 && ::stat("/dev/null", &null) == 0 &&
                        out.st_rdev == null.st_rdev && err.st_rdev == null.st_rdev;
    const int answer[2] = {made, onNull ? 1 : 0};
    (void)!::write(report[1], answer, sizeof answer);
    ::_exit(0);
  }
  ::close(report[1]);
  // The starting values fail both checks below, so a child that dies without answering cannot
  // pass.
  int answer[2] = {-1, 0};
  EXPECT_EQ(::read(report[0], answer, sizeof answer), static_cast<ssize_t>(sizeof answer));
  ::close(report[0]);
  ::waitpid(child, nullptr, 0);
  EXPECT_GT(answer[0], 2) << "a file took the number of a standard descriptor";
  EXPECT_EQ(answer[1], 1) << "standard output and error are /dev/null";
  // The program itself: a picture of a run with both closed is the picture.
  const fs::path dir = kurvex_test::ScratchDir();
  // The semicolon makes the exit code that of the second run alone; the first, which has nowhere
  // to report, is judged by its picture.
  const Outcome o = kurvex_test::RunShell(dir, "\"$KURVEX\" --headless --plot Y=X --screenshot closed.png VGA >&- 2>&-; "
                                               "\"$KURVEX\" --headless --plot Y=X --screenshot open.png VGA");
  EXPECT_EQ(o.ExitCode, 0) << o.Err;
  EXPECT_EQ(kurvex_test::ReadText(dir / "closed.png"), kurvex_test::ReadText(dir / "open.png"));
}

// Counts the pixels that differ from the top left one; a uniform picture gives 0, and so does an
// empty one, since front is then not reached.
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
  // The three spellings show that the case of the adapter name does not matter.
  const ScreenCase cases[] = {{"VGA", 640, 480}, {"ega", 640, 350}, {"Cga", 640, 200}};
  for (const ScreenCase& c : cases) {
    const fs::path png = dir / (std::string(c.Adapter) + ".png");
    // A picture from an earlier run must not pass for this one's.
    fs::remove(png);
    const Outcome o = RunKurvex(dir, {"--headless", "--screenshot", png.string(), c.Adapter});
    EXPECT_EQ(o.ExitCode, 0) << c.Adapter << ": " << o.Err;
    std::vector<uint32_t> rgb;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(ReadPng(png.string(), rgb, w, h, error)) << c.Adapter << ": " << error;
    EXPECT_EQ(w, c.Width) << c.Adapter;
    EXPECT_EQ(h, c.Height) << c.Adapter;
    // The smallest screen has 640 * 200 = 128000 pixels, so the limit asks for less than one
    // percent of them.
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

  // The script itself is well formed, so the failure comes while it runs and gives 1, not the 2 of
  // a bad line.
  std::ofstream(dir / "unwritable.txt") << "shot no/such/dir/x.png\n";
  const Outcome failed = RunKurvex(dir, {"--headless", "--script", "unwritable.txt"});
  EXPECT_EQ(failed.ExitCode, 1);
  EXPECT_NE(failed.Err.find("line 1"), std::string::npos) << failed.Err;
}

}  // namespace

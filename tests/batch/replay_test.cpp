// --replay, the replay of a record someone else made: its pictures go only
// into the current directory, under plain names, never into a device or a
// FIFO; it runs at most an hour of virtual time and writes at most 1000
// pictures; it writes no palette file. A record cut anywhere still replays
// what it holds of whole lines.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/executable.h"
#include "support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;
using kurvex_test::NamesIn;
using kurvex_test::WriteText;
using kurvex_test::Outcome;
using kurvex_test::ReadText;
using kurvex_test::RunKurvex;

std::string Repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

TEST(Replay, ARecordThatAsksForMoreThanAReplayMayDoIsRefusedBeforeItRuns) {
  struct Case {
    const char* What;
    std::string Record;
    const char* Why;
  };
  const Case cases[] = {
      {"a picture outside the directory", "key Enter\nshot ../outside/.profile\n", "line 2: \"shot ../outside/.profile\": a replay writes pictures only into the current directory"},
      {"an absolute name", "shot /x.png\n", "only into the current directory"},
      {"a directory below", "shot sub/x.png\n", "only into the current directory"},
      {"a device", "shot /dev/null\n", "only into the current directory"},
      {"standard output", "shot -\n", "under a plain name"},
      {"a descriptor", "shot /dev/fd/1\n", "under a plain name"},
      {"a hidden file", "shot .bashrc\n", "under a plain name"},
      {"a name like an option", "shot --help\n", "under a plain name"},
      {"more than 1000 pictures", Repeated("shot a.png\n", 1001), "line 1001: \"shot a.png\": more than the 1000 pictures"},
      {"waits of more than an hour", "wait 3000000\nkey Enter\nwait 600001\n", "line 3: \"wait 600001\": its waits add up to more than the 60 minutes"},
      {"a million days of waits", Repeated("wait 86400000\n", 1000), "line 1: \"wait 86400000\": its waits add up"},
  };
  for (const Case& c : cases) {
    const fs::path dir = kurvex_test::ScratchDir();
    fs::create_directory(dir / "run");
    WriteText(dir / "bug.kvx", c.Record);
    const Outcome o = RunKurvex(dir / "run", {"--replay", "../bug.kvx", "VGA"});
    EXPECT_EQ(o.ExitCode, 2) << c.What << ": " << o.Err;
    EXPECT_EQ(o.Err.rfind("kurvex: record ../bug.kvx: ", 0), 0u) << c.What << ": " << o.Err;
    EXPECT_NE(o.Err.find(c.Why), std::string::npos) << c.What << ": " << o.Err;
    EXPECT_EQ(NamesIn(dir / "run"), (std::vector<std::string>{"stderr.txt", "stdout.txt"})) << c.What;
    EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"bug.kvx", "run"})) << c.What;
  }
}

TEST(Replay, APictureReplacesOnlyARegularFileAndNeverWaitsOnAFifoOrWritesADevice) {
  const fs::path dir = kurvex_test::ScratchDir();
  ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0644), 0);
  fs::create_symlink("/dev/null", dir / "null.png");
  fs::create_directory(dir / "folder.png");
  WriteText(dir / "bug.kvx", "key Enter\nshot pipe.png\nshot null.png\nshot folder.png\nshot fine.png\n");
  const auto start = std::chrono::steady_clock::now();
  const Outcome o = RunKurvex(dir, {"--replay", "bug.kvx", "VGA"});
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 4.0)
      << "the FIFO is not waited on";
  EXPECT_EQ(o.ExitCode, 1) << o.Err;
  for (const char* name : {"pipe.png: it is not a regular file", "null.png: it is not a regular file",
                           "folder.png: it is a directory"}) {
    EXPECT_NE(o.Err.find(name), std::string::npos) << name << ": " << o.Err;
  }
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.png"));
  EXPECT_EQ(kurvex_test::ReadPicture(dir / "fine.png").Height, 480);
  // A person's own script keeps every power.
  WriteText(dir / "mine.txt", "key Enter\nshot sub/mine.png\nshot -\n");
  fs::create_directory(dir / "sub");
  const Outcome mine = RunKurvex(dir, {"--headless", "--script", "mine.txt", "VGA"});
  EXPECT_EQ(mine.ExitCode, 0) << mine.Err;
  EXPECT_TRUE(fs::exists(dir / "sub" / "mine.png"));
  EXPECT_EQ(mine.Out.rfind("\x89PNG", 0), 0u);
}

TEST(Replay, TheCommandLinesScaleShapesTheRecordsPictures) {
  const fs::path dir = kurvex_test::ScratchDir();
  WriteText(dir / "bug.kvx", "key Enter\nshot big.png\n");
  const Outcome o = RunKurvex(dir, {"--replay", "bug.kvx", "--scale", "2", "EGA"});
  EXPECT_EQ(o.ExitCode, 0) << o.Err;
  const kurvex_test::Picture p = kurvex_test::ReadPicture(dir / "big.png");
  EXPECT_EQ(p.Width, 1280);
  EXPECT_EQ(p.Height, 700);
}

TEST(Replay, AReplayEndsAfterAnHourOfVirtualTime) {
  // The pastime never rests: every idle line waits its ten seconds.
  const fs::path dir = kurvex_test::ScratchDir();
  WriteText(dir / "bug.kvx", "key Enter\nkey Alt+L\n" + Repeated("idle\n", 400));
  const Outcome o = RunKurvex(dir, {"--replay", "bug.kvx", "VGA"});
  EXPECT_EQ(o.ExitCode, 1) << o.Err;
  EXPECT_NE(o.Err.find("kurvex: record bug.kvx: the run is ended after 60 minutes of virtual time"), std::string::npos)
      << o.Err;
}

TEST(Replay, APaletteSavedInAReplayIsKeptForTheRunAndNoFileIsWritten) {
  // Save Menu Palette, then its message answered.
  const fs::path dir = kurvex_test::ScratchDir();
  const std::string colours = "palette EGAVGA.PAL 7 8 4 1 11 4 14 2\n";
  WriteText(dir / "bug.kvx", colours + "key Enter\nwait 100\ntype ms\nwait 100\nkey Enter\nshot saved.png\n");
  const Outcome o = RunKurvex(dir, {"--replay", "bug.kvx", "VGA"});
  EXPECT_EQ(o.ExitCode, 0) << o.Err;
  EXPECT_FALSE(fs::exists(dir / "EGAVGA.PAL"));
  WriteText(dir / "script.txt", colours + "key Enter\nwait 100\ntype ms\nwait 100\nkey Enter\nshot written.png\n");
  fs::create_directory(dir / "own");
  const Outcome own = RunKurvex(dir / "own", {"--headless", "--script", "../script.txt", "VGA"});
  EXPECT_EQ(own.ExitCode, 0) << own.Err;
  EXPECT_TRUE(fs::exists(dir / "own" / "EGAVGA.PAL")) << "a script's save writes the file";
  EXPECT_TRUE(kurvex_test::ReadPicture(dir / "saved.png").Rgb == kurvex_test::ReadPicture(dir / "own" / "written.png").Rgb)
      << "the replay's screen is the one a real save leaves";
}

// The record of a short window session, as the recorder writes it.
const char* const SessionRecord =
    "# kurvex 2.0: a recorded window session, replayed by kurvex --replay FILE\n"
    "adapter VGA\n"
    "palette EGAVGA.PAL 3 0 4 1 14 5 14 0\n"
    "palette CGA.PAL none\n"
    "idle\n"
    "key Enter\n"
    "idle\n"
    "key Alt+E\n"
    "idle\n"
    "type Y=SIN(X)\n"
    "idle\n"
    "key Enter\n"
    "idle\n"
    "key Alt+G\n"
    "idle\n"
    "move 60 5\n"
    "idle\n"
    "press left\n"
    "wait 0\n"
    "release left\n"
    "idle\n"
    "shot kurvex-0001.png\n"
    "# end of the session\n";

// A record cut at any byte replays what its whole lines say: cut at a line
// end without a word, cut inside a line with a word that the line is left out,
// and then to the same screen as the record cut at the line end before.
TEST(Replay, ARecordCutAtAnyByteReplaysItsWholeLines) {
  const fs::path dir = kurvex_test::ScratchDir();
  const std::string record = SessionRecord;
  std::string atLineEnd;  // the last screen of the record cut at the last line end
  int cutLines = 0;
  for (size_t cut = 0; cut <= record.size(); ++cut) {
    const std::string prefix = record.substr(0, cut);
    WriteText(dir / "cut.kvx", prefix);
    fs::remove(dir / "end.png");
    const Outcome o = RunKurvex(dir, {"--replay", "cut.kvx", "--screenshot", "end.png", "VGA"});
    ASSERT_EQ(o.ExitCode, 0) << "cut at " << cut << ": " << o.Err;
    const std::string screen = ReadText(dir / "end.png");
    const bool lineEnd = cut == 0 || record[cut - 1] == '\n';
    if (lineEnd) {
      EXPECT_EQ(o.Err, "") << "cut at " << cut;
      atLineEnd = screen;
      continue;
    }
    const size_t lineStart = prefix.rfind('\n') + 1;  // npos + 1 is 0
    const bool comment = prefix[lineStart] == '#';
    if (!comment && cut > record.find('\n')) {
      EXPECT_NE(o.Err.find("the recording was cut off in this line, which is left out"), std::string::npos)
          << "cut at " << cut << ": " << o.Err;
      ++cutLines;
    }
    EXPECT_TRUE(screen == atLineEnd) << "cut at " << cut << " (\"" << prefix.substr(lineStart)
                                     << "\"): not the screen of the whole lines before";
  }
  EXPECT_GT(cutLines, 200);
}

}  // namespace

// The recorder of window sessions: what the window tells it, and the script
// lines it writes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "core/keys.h"
#include "backends/common/recorder.h"
#include "support/headless_fixture.h"
#include "support/small_disk.h"

namespace {

struct TextSink final : RecordSink {
  std::vector<std::string> Lines;
  void Add(std::string_view line) override { Lines.emplace_back(line); }
  void ReplaceLast(std::string_view line) override {
    ASSERT_FALSE(Lines.empty());
    Lines.back() = std::string(line);
  }
  void AppendToLast(std::string_view text) override {
    ASSERT_FALSE(Lines.empty());
    Lines.back() += text;
  }
};

// A recorder and the program's side of the window, driven by hand.
struct Session {
  TextSink Sink;
  SessionRecorder Rec{Sink, 1000};
  uint64_t Serial = 1;
  std::vector<int> Buffer;

  void Draw() { Rec.Presented(++Serial); }
  // The program's blocking wait finds nothing, and says it waits.
  void Rests() {
    Rec.Presented(Serial);
    Rec.KeyPolled(false);
    Rec.Waiting();
  }
  void Type(std::vector<int> codes, uint64_t ms) {
    Rec.Key(codes.data(), static_cast<int>(codes.size()), ms);
    Buffer.insert(Buffer.end(), codes.begin(), codes.end());
  }
  // The program reads every key in the buffer and draws.
  void ReadsKeys() {
    Rec.KeyPolled(true);
    for (size_t i = 0; i < Buffer.size(); ++i) Rec.KeyTaken();
    Buffer.clear();
    Draw();
  }
};

TEST(Recorder, EveryKindOfKeyHasTheNameTheScriptReaderKnows) {
  struct Case {
    std::vector<int> Codes;
    const char* Name;
  };
  const Case cases[] = {
      {{13}, "Enter"},      {{27}, "Esc"},         {{8}, "Backspace"},   {{9}, "Tab"},
      {{32}, "Space"},      {{'a'}, "a"},          {{'Y'}, "Y"},         {{'#'}, "#"},
      {{1}, "Ctrl+A"},      {{10}, "Ctrl+J"},      {{26}, "Ctrl+Z"},     {{28}, "Code 28"},
      {{127}, "Code 127"},  {{240}, "Code 240"},   {{0, 75}, "Left"},    {{0, 77}, "Right"},
      {{0, 72}, "Up"},      {{0, 80}, "Down"},     {{0, 71}, "Home"},    {{0, 79}, "End"},
      {{0, 73}, "PgUp"},    {{0, 81}, "PgDn"},     {{0, 82}, "Ins"},     {{0, 83}, "Del"},
      {{0, 59}, "F1"},      {{0, 68}, "F10"},      {{0, 133}, "F11"},    {{0, 134}, "F12"},
      {{0, 84}, "Shift+F1"}, {{0, 103}, "Ctrl+F10"}, {{0, 104}, "Alt+F1"}, {{0, 15}, "Shift+Tab"},
      {{0, 34}, "Alt+G"},   {{0, 16}, "Alt+Q"},    {{0, 50}, "Alt+M"},   {{0, 120}, "Scan 120"},
      {{0, 3}, "Scan 3"},   {{0, 0}, ""},          {{5, 5}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyNameForCodes(c.Codes.data(), static_cast<int>(c.Codes.size())), c.Name) << c.Name;
  }
}

TEST(Recorder, EveryKeyTheWindowDeliversReadsBackAsTheSameCodes) {
  std::vector<std::vector<int>> keys;
  for (int c = 0; c <= 255; ++c) keys.push_back({c});
  for (int s = 1; s <= 255; ++s) keys.push_back({0, s});
  for (const std::vector<int>& k : keys) {
    const std::string name = KeyNameForCodes(k.data(), static_cast<int>(k.size()));
    std::vector<int> back;
    ASSERT_TRUE(KeyCodesForName(name, back)) << "\"" << name << "\" for " << k[0] << " " << k.back();
    EXPECT_EQ(back, k) << name;
  }
}

TEST(Recorder, AnEventWhileTheProgramWaitsIsIdleAndOneWhileItWorksWaitsItsTime) {
  Session s;
  s.Type({KeyEnter}, 1400);  // before the program ever came to rest: 400 ms after the start
  s.ReadsKeys();
  s.Rests();
  s.Type({0, 34}, 2000);  // at rest
  s.ReadsKeys();          // the plot starts, polling the keyboard as it draws
  s.Rec.KeyPolled(false);
  s.Draw();
  s.Type({KeyEsc}, 2250);  // 250 ms into the plot
  s.ReadsKeys();
  s.Rests();
  s.Draw();  // said it waits, then drew after all: not at rest
  s.Type({0, 75}, 2300);
  EXPECT_EQ(s.Sink.Lines, (std::vector<std::string>{"wait 400", "key Enter", "idle", "key Alt+G", "wait 250",
                                                     "key Esc", "wait 50", "key Left"}));
}

TEST(Recorder, CharactersTakenByAWaitThatWentStraightBackToRestBecomeOneTypeLine) {
  Session s;
  s.Rests();
  for (const char c : std::string("Y=X/2")) {
    s.Type({static_cast<unsigned char>(c)}, 2000);
    s.ReadsKeys();
    s.Rests();
  }
  s.Type({KeyEnter}, 2100);
  EXPECT_EQ(s.Sink.Lines, (std::vector<std::string>{"idle", "type Y=X/2", "idle", "key Enter"}));
}

TEST(Recorder, ACharacterAfterOneThatSetTheProgramToWorkHasALineOfItsOwn) {
  Session s;
  s.Rests();
  s.Type({'g'}, 2000);
  s.ReadsKeys();
  for (int i = 0; i < 3; ++i) s.Rec.KeyPolled(false);  // a plot's polls for Esc
  s.Rests();
  s.Type({'x'}, 3000);  // typed once the plot was over
  s.ReadsKeys();
  s.Rests();
  s.Type({'y'}, 3100);
  s.Type({'z'}, 3101);  // came before the last one was read
  EXPECT_EQ(s.Sink.Lines,
            (std::vector<std::string>{"idle", "key g", "idle", "type xy", "wait 1", "key z"}));
}

TEST(Recorder, MovesAreOneLineWhereTheyEndedAndAClickIsAPressAndARelease) {
  Session s;
  s.Rests();
  s.Rec.Move(10, 10, 2000);
  s.Rec.Move(30, 12, 2010);
  s.Rec.Move(60, 5, 2020);
  s.Rests();
  s.Rec.Move(60, 5, 2500);  // not a pixel further
  s.Rec.Press(1, 3000);
  s.Rec.Release(1, 3004);
  s.Rec.Release(2, 3005);  // never pressed
  s.Rests();
  s.Rec.Warped(100, 100);
  s.Rec.Move(100, 100, 4000);  // where the program put it
  s.Rec.Move(101, 100, 4001);
  s.Rec.Move(100, 100, 4002);  // back again before anything came
  s.Rests();
  s.Rec.Press(2, 4100);
  EXPECT_EQ(s.Sink.Lines, (std::vector<std::string>{"idle", "move 60 5", "idle", "press left", "wait 4",
                                                     "release left", "idle", "press right"}));
}

TEST(Recorder, F12IsAShotOfTheNameTheWindowGaveAndLeavesTheProgramAtRest) {
  Session s;
  s.Rests();
  s.Rec.Shot("kurvex-0001.png", 2000);
  s.Rec.ShotFailed("cannot write kurvex-0002.png: No space\nleft");
  s.Type({KeyEsc}, 2500);
  EXPECT_EQ(s.Sink.Lines, (std::vector<std::string>{"idle", "shot kurvex-0001.png",
                                                     "# F12 wrote no picture: cannot write kurvex-0002.png: No space?left",
                                                     "idle", "key Esc"}));
}

TEST(Recorder, ClosingTheWindowIsTheLastLineAReplayActsOn) {
  Session s;
  s.Rec.Move(5, 5, 1100);
  s.Rec.Closed(1500);
  s.Type({KeyEsc}, 1600);
  s.Rec.Closed(1700);
  s.Rec.End();
  s.Rec.End();
  EXPECT_EQ(s.Sink.Lines, (std::vector<std::string>{"wait 500", "close", "# end of the session"}));
  // Each of them is a line the script reader takes.
  std::string text;
  for (const std::string& l : s.Sink.Lines) text += l + "\n";
  HeadlessScript script;
  std::string error;
  EXPECT_TRUE(ParseHeadlessScript(text, script, error)) << error;
}

TEST(Recorder, TheFileHoldsEveryLineAsSoonAsItIsKnownAndATypeLineGrowsInPlace) {
  const std::filesystem::path path = kurvex_test::ScratchDir() / "session.kvx";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "adapter VGA\n", 12), 12);
  const auto contents = [&path] {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  DescriptorSink sink(fd);
  sink.ReplaceLast("idle");  // nothing of its own yet: added
  sink.Add("key a");
  EXPECT_EQ(contents(), "adapter VGA\nidle\nkey a\n");
  sink.ReplaceLast("type ab");
  sink.ReplaceLast("type abc");
  EXPECT_EQ(contents(), "adapter VGA\nidle\ntype abc\n");
  sink.Add("idle");
  EXPECT_EQ(contents(), "adapter VGA\nidle\ntype abc\nidle\n");
  EXPECT_FALSE(sink.Failed());
  ::close(fd);
}

// What a record file holds, read through its descriptor.
std::string FileText(int fd) {
  std::string text;
  char block[4096];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, block, sizeof block, at);
    if (n <= 0) break;
    text.append(block, static_cast<size_t>(n));
    at += n;
  }
  return text;
}

// The keys a script gives, in order, as they enter the keyboard buffer.
std::vector<int> KeysOf(const HeadlessScript& script) {
  std::vector<int> keys;
  for (const ScriptLine& line : script.Lines) {
    if (line.Op == ScriptOp::Key) keys.insert(keys.end(), line.Keys, line.Keys + line.KeyCount);
    if (line.Op == ScriptOp::Type) {
      for (const char c : line.Argument) keys.push_back(static_cast<unsigned char>(c));
    }
  }
  return keys;
}

// The record at this moment: a whole script, every prefix of it that ends at
// a line end one too, giving the keys of given that came so far, in order.
void ExpectWholeRecord(const std::string& text, const std::vector<int>& given, const std::string& where) {
  ASSERT_FALSE(text.empty()) << where;
  ASSERT_EQ(text.back(), '\n') << where << ": the record ends inside a line:\n" << text;
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', end + 1)) {
    HeadlessScript script;
    std::string error;
    ASSERT_TRUE(ParseHeadlessScript(text.substr(0, end + 1), script, error)) << where << ": " << error << "\n" << text;
    EXPECT_TRUE(script.Warnings.empty()) << where;
    const std::vector<int> keys = KeysOf(script);
    ASSERT_LE(keys.size(), given.size()) << where << "\n" << text;
    ASSERT_TRUE(std::equal(keys.begin(), keys.end(), given.begin())) << where << ": other keys than given\n" << text;
    if (end + 1 == text.size()) {
      EXPECT_EQ(keys.size(), given.size()) << where << ": a key is missing\n" << text;
    }
  }
}

// Random calls of the recorder, as a window makes them, into a real file:
// after every call the file is a record a replay takes whole. A typed Space
// that a character joins, a line that grows and one written anew all keep it so.
TEST(Recorder, ARecordIsAWholeReplayableScriptAfterEveryCall) {
  const std::filesystem::path dir = kurvex_test::ScratchDir();
  const std::vector<std::vector<int>> keys = {{' '}, {'a'}, {'Y'}, {'='}, {'#'}, {' '}, {KeyEnter}, {KeyEsc},
                                              {0, 34}, {0, 18}, {0, 75}, {0, 134}, {KeyBackspace}};
  constexpr int Sessions = 400;
  constexpr int Calls = 30;
  for (int session = 0; session < Sessions; ++session) {
    const std::filesystem::path path = dir / ("s" + std::to_string(session) + ".kvx");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "adapter VGA\n", 12), 12);
    std::mt19937 rng(static_cast<unsigned>(session));
    DescriptorSink sink(fd);
    SessionRecorder rec(sink, 1000);
    std::vector<int> given;
    uint64_t now = 1000, serial = 1;
    int unread = 0;
    for (int call = 0; call < Calls; ++call) {
      now += rng() % 40;
      switch (rng() % 10) {
        case 0: rec.Presented(++serial); break;
        case 1:
        case 2:  // the program's wait: nothing pending, says it waits
          rec.Presented(serial);
          rec.KeyPolled(unread > 0);
          if (unread == 0) rec.Waiting();
          break;
        case 3:
        case 4:
          if (unread > 0) {
            rec.KeyPolled(true);
            rec.KeyTaken();
            --unread;
          }
          break;
        case 5: rec.Move(static_cast<int>(rng() % 640), static_cast<int>(rng() % 480), now); break;
        case 6: (rng() % 2 == 0 ? rec.Press(1, now) : rec.Release(1, now)); break;
        case 7: rec.Shot("kurvex-0001.png", now); break;
        default: {
          const std::vector<int>& k = keys[rng() % keys.size()];
          rec.Key(k.data(), static_cast<int>(k.size()), now);
          given.insert(given.end(), k.begin(), k.end());
          unread += static_cast<int>(k.size());
          break;
        }
      }
      ExpectWholeRecord(FileText(fd), given, "session " + std::to_string(session) + ", call " + std::to_string(call));
      if (HasFatalFailure() || HasFailure()) {
        ::close(fd);
        return;
      }
    }
    EXPECT_FALSE(sink.Failed());
    ::close(fd);
  }
}

TEST(Recorder, ALongRunOfTypingIsAppendedNotRewrittenAndSplitIntoShortLines) {
  const std::filesystem::path path = kurvex_test::ScratchDir() / "typed.kvx";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  DescriptorSink sink(fd);
  SessionRecorder rec(sink, 1000);
  rec.Presented(1);
  rec.Waiting();
  std::string typed;
  for (int i = 0; i < 3000; ++i) {
    const int c = 'a' + i % 26;
    typed += static_cast<char>(c);
    rec.Key(&c, 1, 2000);
    rec.KeyPolled(true);
    rec.KeyTaken();
    rec.Presented(static_cast<uint64_t>(i) + 2);
    rec.KeyPolled(false);
    rec.Waiting();
  }
  const std::string text = FileText(fd);
  HeadlessScript script;
  std::string error;
  ASSERT_TRUE(ParseHeadlessScript(text, script, error)) << error;
  const std::vector<int> keys = KeysOf(script);
  EXPECT_EQ(std::string(keys.begin(), keys.end()), typed);
  for (size_t start = 0, end = 0; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 1005u) << "a type line of " << end - start << " bytes";
  }
  ::close(fd);
}

// The disk fills up in the middle of a record: it ends at the last whole line
// and takes a replay, and the stop is told once.
TEST(Recorder, AFullDiskStopsTheRecordAtALineEndAndSaysSoOnce) {
  const std::filesystem::path dir = kurvex_test::ScratchDir();
  kurvex_test::SmallDisk disk((dir / "disk").string());
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  const std::string path = disk.Path() + "/s.kvx";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "adapter VGA\n", 12), 12);
  ASSERT_TRUE(disk.FillUp());
  // Room for a page more of the record, which then meets the full disk.
  const std::string filler = disk.Path() + "/FILLER";
  ASSERT_EQ(::truncate(filler.c_str(), static_cast<off_t>(std::filesystem::file_size(filler)) - 4096), 0);
  struct Told {
    int Times = 0;
    std::string Why;
  } told;
  const RecordTrouble trouble{[](void* context, const char* why) {
                                auto* t = static_cast<Told*>(context);
                                ++t->Times;
                                t->Why = why;
                              },
                              &told};
  DescriptorSink sink(fd, trouble);
  SessionRecorder rec(sink, 1000);
  std::vector<int> given;
  for (int i = 0; i < 3000; ++i) {
    const std::vector<int> k = i % 3 == 0 ? std::vector<int>{0, 18} : std::vector<int>{'a' + i % 26};
    rec.Presented(static_cast<uint64_t>(i) + 1);
    rec.Waiting();
    rec.Key(k.data(), static_cast<int>(k.size()), 2000 + static_cast<uint64_t>(i));
    given.insert(given.end(), k.begin(), k.end());
    rec.KeyPolled(true);
    for (size_t n = 0; n < k.size(); ++n) rec.KeyTaken();
  }
  rec.End();
  EXPECT_TRUE(sink.Failed());
  EXPECT_EQ(told.Times, 1);
  EXPECT_NE(told.Why.find("No space left on device"), std::string::npos) << told.Why;
  const std::string text = FileText(fd);
  EXPECT_GT(text.size(), 4096u) << "the record went on as long as there was room";
  HeadlessScript script;
  std::string error;
  ASSERT_EQ(text.back(), '\n');
  ASSERT_TRUE(ParseHeadlessScript(text, script, error)) << error;
  const std::vector<int> keys = KeysOf(script);
  ASSERT_LT(keys.size(), given.size());
  EXPECT_TRUE(std::equal(keys.begin(), keys.end(), given.begin()));
  ::close(fd);
}

// A record that reaches what a replay reads stops there, whole, and says so.
TEST(Recorder, ARecordStopsWithinTheLinesAReplayReads) {
  const std::filesystem::path path = kurvex_test::ScratchDir() / "long.kvx";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  int told = 0;
  DescriptorSink sink(fd, RecordTrouble{[](void* context, const char*) { ++*static_cast<int*>(context); }, &told});
  for (int i = 0; i < ScriptMaxLines + 10; ++i) sink.Add("idle");
  EXPECT_EQ(told, 1);
  HeadlessScript script;
  std::string error;
  EXPECT_TRUE(ParseHeadlessScript(FileText(fd), script, error)) << error;
  EXPECT_EQ(script.Lines.size(), static_cast<size_t>(ScriptMaxLines));
  ::close(fd);
}

}  // namespace

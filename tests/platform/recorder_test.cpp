// The recorder of window sessions: what the window tells it, and the script
// lines it writes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "core/keys.h"
#include "backends/common/recorder.h"
#include "support/headless_fixture.h"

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

}  // namespace

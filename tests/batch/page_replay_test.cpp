// A script played into a live backend in real time (the page's replays and
// links), through a port that stands for the backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch/page_replay.h"

namespace {

// Plays parsed scripts through ScriptPlayer against a fake port whose clock, key buffer, unread
// presses and rest state are set by hand, so no real time passes. A test builds a player with
// PlayerOf, calls Step, changes the port as a running program would, and steps again. The port
// logs what the player does to it as text in Did; that log, with Playing and LinesDone, is what
// the tests compare.
struct FakePort final : InputPort {
  uint64_t Now = 0;
  bool Rest = false;
  int Unread = 0;
  std::vector<int> Keys;       // in the buffer, not read yet
  std::vector<std::string> Did;

  bool KeysWaiting() const override { return !Keys.empty(); }
  void GiveKey(const int* codes, int count) override {
    Keys.insert(Keys.end(), codes, codes + count);
    // One entry per key, named by its last code, so count must be at least 1; the letter a logs as
    // 97.
    Did.push_back("key " + std::to_string(codes[count - 1]));
  }
  void MovePointer(int x, int y) override { Did.push_back("move " + std::to_string(x) + " " + std::to_string(y)); }
  void Press(int button) override {
    // The bit stays set until a test clears it, since Release leaves it alone: a button can be up
    // while its press is still unread.
    Unread |= button;
    Did.push_back("press " + std::to_string(button));
  }
  void Release(int button) override { Did.push_back("release " + std::to_string(button)); }
  bool PressUnread(int button) const override { return (Unread & button) != 0; }
  bool AtRest() const override { return Rest; }
  void SaveScreen(std::string_view name) override { Did.push_back("shot " + std::string(name)); }
  void Close() override { Did.push_back("close"); }
  uint64_t NowMs() override { return Now; }
};

ScriptPlayer PlayerOf(const std::string& text) {
  HeadlessScript script;
  std::string error;
  EXPECT_TRUE(ParseHeadlessScript(text, script, error)) << error;
  return ScriptPlayer(std::move(script.Lines));
}

TEST(ScriptPlayer, KeysWaitForTheProgramToReadTheOnesBefore) {
  FakePort port;
  ScriptPlayer player = PlayerOf("type ab\nkey Enter\n");
  player.Step(port);
  EXPECT_EQ(port.Did, (std::vector<std::string>{"key 97"}));
  player.Step(port);
  EXPECT_EQ(port.Did.size(), 1u);  // "a" is still in the buffer
  port.Keys.clear();
  player.Step(port);
  port.Keys.clear();
  player.Step(port);
  EXPECT_EQ(port.Did, (std::vector<std::string>{"key 97", "key 98", "key 13"}));
  EXPECT_FALSE(player.Playing());
}

TEST(ScriptPlayer, WaitsAreRealTimeAndStandStillWhilePaused) {
  FakePort port;
  ScriptPlayer player = PlayerOf("wait 1000\nkey a\n");
  player.Step(port);
  port.Now = 400;
  // The 400 ms before the pause count and the 4600 ms inside it do not, so the wait ends at 5000 +
  // 600 = 5600.
  player.SetPaused(true, port.Now);
  port.Now = 5000;
  player.Step(port);
  EXPECT_TRUE(port.Did.empty());
  player.SetPaused(false, port.Now);
  port.Now = 5500;
  player.Step(port);
  EXPECT_TRUE(port.Did.empty());  // 900 ms of the wait have passed
  port.Now = 5600;
  player.Step(port);
  EXPECT_EQ(port.Did, (std::vector<std::string>{"key 97"}));
}

TEST(ScriptPlayer, IdleAndShotWaitForRestClickForTheProgramToReadIt) {
  FakePort port;
  ScriptPlayer player = PlayerOf("click left 5 6\nidle\nshot kurvex-0001.png\nclose\nkey a\n");
  player.Step(port);
  EXPECT_EQ(port.Did, (std::vector<std::string>{"move 5 6", "press 1"}));
  port.Now = 40;
  player.Step(port);
  EXPECT_EQ(port.Did.back(), "release 1");
  EXPECT_EQ(player.LinesDone(), 0u);  // the press is not read yet
  port.Unread = 0;
  player.Step(port);
  EXPECT_EQ(player.LinesDone(), 1u);  // at "idle"
  port.Rest = true;
  // With the port at rest, this one step passes "idle", takes the shot and closes.
  player.Step(port);
  EXPECT_EQ(port.Did, (std::vector<std::string>{"move 5 6", "press 1", "release 1", "shot kurvex-0001.png", "close"}));
  EXPECT_FALSE(player.Playing());  // nothing after "close"
}

TEST(ScriptPlayer, StopHandsTheProgramOver) {
  FakePort port;
  ScriptPlayer player = PlayerOf("wait 10\nkey a\n");
  player.Step(port);
  player.Stop();
  // A wait of 10 ms would be long over by now, so the missing key is due to Stop.
  port.Now = 100;
  player.Step(port);
  EXPECT_TRUE(port.Did.empty());
  EXPECT_FALSE(player.Playing());
}

}  // namespace

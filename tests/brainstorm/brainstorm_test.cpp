/*
 * Runs the lightning display on a scripted headless screen and checks what it draws, sounds and
 * leaves behind. Whole runs start from a BusyScreen and are judged by snapshots, elapsed time and
 * the speaker log; smaller tests call the steps of growing, erasing, flashing and stopping
 * directly. These steps share the graphics state, so a bolt that is to be erased needs XORPut and
 * a start position set before it is grown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brainstorm/brainstorm.h"
#include "core/graph.h"
#include "core/input.h"
#include "support/headless_fixture.h"
#include "ui/menu.h"
#include "ui/status.h"

namespace {

using kurvex_test::HeadlessScreen;

// Separates the two kinds of tone in the speaker log: clicks lie from here to 65535 Hz, buzzes
// from 19 to 99 Hz.
constexpr int ClickLowestHz = 65527;

// A screen to be given back exactly: coloured blocks everywhere and the idle
// status bar, with the mouse cursor shown.
struct BusyScreen {
  HeadlessScreen Screen;
  MenuTree Tree;
  MenuBar* Status;

  BusyScreen(const std::string& script, int driver)
      : Screen(script, driver), Status(NewMenuBar(Tree, MenuPalette{}, 0, 17, nullptr)) {
    for (int y = 0; y <= GetMaxY(); y += 8) {
      for (int x = 0; x <= GetMaxX(); x += 8) {
        // Neighbouring blocks differ by 7 across and 3 down, modulo 16, so no two side by side
        // share a colour number. The block at (8, 8) gets 7 + 3 = 10.
        SetFillStyle(SolidFill, (x / 8 * 7 + y / 8 * 3) % 16);
        Bar(x, y, x + 7, y + 7);
      }
    }
    ShowStatus(*Status, "", true);
    MouseShowCursor();
  }
};

struct StopCase {
  const char* Name;
  std::string Script;
  uint64_t EarliestMs;  // the display ran at least this long
  std::vector<int> KeysLeft;
};

// A bolt, with its buzzes and clicks, takes less than this.
constexpr uint64_t BoltSpanMs = 400;
// Every stop must come well before the end of the script would end the run.
constexpr uint64_t LatestStopMs = 6000;

TEST(Brainstorm, StopsOnAKeyOrOneButtonAndGivesTheScreenBack) {
  const StopCase cases[] = {
      {"key", "wait 700\nkey a", 700, {}},
      {"extended key leaves its scan code", "wait 300\nkey F1", 300, {59}},
      {"left button", "wait 500\npress left", 500, {}},
      {"right button", "wait 500\npress right", 500, {}},
      {"both buttons do not stop it", "wait 300\npress left\npress right\nwait 3000\nrelease right",
       3300, {}},
  };
  // In the last case the stop comes at 300 + 3000 = 3300 ms: two held buttons are ignored, and
  // releasing the right one leaves the left alone down.
  for (const StopCase& c : cases) {
    for (int driver : {VGA, EGA, CGA}) {
      SCOPED_TRACE(std::string(c.Name) + ", driver " + std::to_string(driver));
      BusyScreen busy(c.Script, driver);
      const kurvex_test::PageSnapshot before = busy.Screen.Snapshot();
      const uint64_t start = NowMs();

      Brainstorm(*busy.Status);

      const uint64_t ran = NowMs() - start;
      EXPECT_LT(ran, LatestStopMs);
      // Bolts were still sounding when the stopping input came, not only the
      // wait for the key after them.
      const std::vector<ToneRecord>& tones = busy.Screen.backend().SpeakerLog();
      ASSERT_FALSE(tones.empty());
      // Allowing one bolt's span, the last tone must start no earlier than EarliestMs - 400: for
      // the 3300 ms case, 2900 ms into the run or later.
      EXPECT_GE(tones.back().StartMs - start + BoltSpanMs, c.EarliestMs);
      const auto difference = busy.Screen.FirstDifference(before);
      EXPECT_FALSE(difference.has_value())
          << "pixel (" << difference->X << ", " << difference->Y << ") changed";
      // F1 arrives as a zero followed by scan code 59; the display consumes just the first, and 59
      // stays in the buffer.
      EXPECT_EQ(std::vector<int>(busy.Screen.backend().KeyBuffer().begin(),
                                 busy.Screen.backend().KeyBuffer().end()),
                c.KeysLeft);
      EXPECT_TRUE(MouseCursorVisible());
      EXPECT_EQ(busy.Screen.platform().Graphics.WriteMode, CopyPut);
    }
  }
}

TEST(Brainstorm, BuzzesAndClicksAreLongEnoughToHear) {
  BusyScreen busy("wait 4000\nkey Esc", VGA);
  Brainstorm(*busy.Status);
  int buzzes = 0;
  int clicks = 0;
  for (const ToneRecord& tone : busy.Screen.backend().SpeakerLog()) {
    ASSERT_TRUE(tone.Ended) << tone.FrequencyHz << " Hz still sounds";
    const uint64_t heard = tone.EndMs - tone.StartMs;
    if (tone.FrequencyHz >= ClickLowestHz) {
      EXPECT_LE(tone.FrequencyHz, 65535);
      EXPECT_GE(heard, static_cast<uint64_t>(ClickMs));
      ++clicks;
    } else {
      EXPECT_GT(tone.FrequencyHz, 18);  // lower ones leave the speaker as it was
      EXPECT_LT(tone.FrequencyHz, 100);
      EXPECT_GE(heard, static_cast<uint64_t>(BuzzMs));
      ++buzzes;
    }
  }
  // Without both kinds in the log, the loop above would have passed with one of its branches
  // untested.
  EXPECT_GT(buzzes, 0);
  EXPECT_GT(clicks, 0);
}

int BandDifferences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width,
                    int bandTop) {
  int n = 0;
  // Pixels lie row by row, so this starts at the first pixel of row bandTop and runs to the
  // bottom; b must be at least as long as a.
  for (size_t i = static_cast<size_t>(bandTop) * static_cast<size_t>(width); i < a.size(); ++i) {
    n += a[i] != b[i] ? 1 : 0;
  }
  return n;
}

TEST(Brainstorm, ShowsItsMessageWhileRunning) {
  // With nothing to stop it, the display runs until the script's end closes the
  // run, and the backend keeps the screen of that moment.
  BusyScreen busy("", VGA);
  const int bandTop = GetMaxY() - TextHeight(" ") - 1;
  const std::vector<uint8_t> idle = busy.Screen.Snapshot().Pixels;
  // Draws the expected message by hand to learn which pixels it changes, then restores the idle
  // bar so that only Brainstorm can put the message there.
  ShowStatus(*busy.Status, "@BRAINSTORMING:@ ~Press Any Key to Stop~...", true);
  const std::vector<uint8_t> message = busy.Screen.Snapshot().Pixels;
  ShowStatus(*busy.Status, "", true);
  const int messageChanges = BandDifferences(idle, message, GetMaxX() + 1, bandTop);
  // A quarter of this count is the tolerance below: with 400 changed pixels, a bar still idle
  // would differ in 400 where fewer than 100 are allowed.
  ASSERT_GT(messageChanges, 100);

  Brainstorm(*busy.Status);

  const std::vector<uint8_t>& running = busy.Screen.backend().ScreenAtQuit().Indices;
  ASSERT_EQ(running.size(), message.size());
  // A bolt crossing the band may add a few pixels of its own.
  EXPECT_LT(BandDifferences(running, message, GetMaxX() + 1, bandTop), messageChanges / 4);
}

struct Walk {
  int Segments = 0;
  int Branches = 0;
  bool AllOneLength = true;
  bool AnglesInRange = true;
  bool BranchesLowEnough = true;
};

// Follows the tree downwards: y advances by Length whatever the angle, Child1 continues the line
// and Child2 starts a branch. Angles run from -10 to 9, or from -9 to 10 for a branch's first
// segment. The flags are and-ed, so one violation anywhere sticks.
void WalkBolt(const BoltSegment& node, int y, bool isBranch, int length, Walk& walk) {
  ++walk.Segments;
  walk.AllOneLength = walk.AllOneLength && node.Length == length;
  const int lo = isBranch ? -9 : -10;
  walk.AnglesInRange = walk.AnglesInRange && node.Angle >= lo && node.Angle <= lo + 19;
  const int end = y + node.Length;
  if (node.Child1) WalkBolt(*node.Child1, end, false, length, walk);
  if (node.Child2) {
    ++walk.Branches;
    walk.BranchesLowEnough = walk.BranchesLowEnough && end >= 77;
    WalkBolt(*node.Child2, end, true, length, walk);
  }
}

int ChainLength(const BoltSegment* node) {
  int n = 0;
  for (; node != nullptr; node = node->Child1.get()) ++n;
  return n;
}

TEST(GrowBolt, RunsDownToTheBottomAndEraseBoltTakesItAway) {
  struct BoltCase {
    int Driver;
    int Length;
    int Chain;  // segments from y = 30 until one ends at or below the bottom row
  };
  // VGA's bottom row is 479: from y = 30 in steps of 30, segment 14 ends at 450 and segment 15 at
  // 480, hence a chain of 15.
  const BoltCase cases[] = {{VGA, 30, 15}, {VGA, 49, 10}, {EGA, 20, 16}, {CGA, 20, 9}};
  for (const BoltCase& c : cases) {
    SCOPED_TRACE("driver " + std::to_string(c.Driver) + ", length " + std::to_string(c.Length));
    HeadlessScreen screen("", c.Driver);
    const kurvex_test::PageSnapshot blank = screen.Snapshot();
    SetColor(14);
    // Drawing a line twice in XORPut restores what was under it, so erasing has to retrace the
    // bolt from the same start; that is why the position is checked after growing.
    SetWriteMode(XORPut);
    MoveTo(GetMaxX() / 2, 30);
    std::unique_ptr<BoltSegment> root;
    Storm storm;

    GrowBolt(storm, c.Length, 0, 1, root);

    ASSERT_NE(root, nullptr);
    EXPECT_EQ(GetX(), GetMaxX() / 2);
    EXPECT_EQ(GetY(), 30);
    EXPECT_EQ(ChainLength(root.get()), c.Chain);
    Walk walk;
    WalkBolt(*root, 30, false, c.Length, walk);
    EXPECT_TRUE(walk.AllOneLength);
    EXPECT_TRUE(walk.AnglesInRange);
    EXPECT_TRUE(walk.BranchesLowEnough);
    const int lit = screen.CountColor({0, 0, screen.Width() - 1, screen.Height() - 1}, 0);
    EXPECT_LT(lit, screen.Width() * screen.Height()) << "the bolt drew nothing";

    EraseBolt(storm, root);

    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(GetX(), GetMaxX() / 2);
    EXPECT_EQ(GetY(), 30);
    EXPECT_FALSE(screen.FirstDifference(blank).has_value());
  }
}

TEST(GrowBolt, DrawsNothingFromTheBottomRow) {
  HeadlessScreen screen("", VGA);
  MoveTo(100, GetMaxY());
  std::unique_ptr<BoltSegment> root;
  Storm storm;
  GrowBolt(storm, 30, 0, 1, root);
  EXPECT_EQ(root, nullptr);
  // Row 40 leaves plenty of room below, so here only the depth of 200 can hold the bolt back.
  MoveTo(100, 40);
  GrowBolt(storm, 30, 0, 200, root);  // nor at the deepest level
  EXPECT_EQ(root, nullptr);
}

TEST(FlashBolt, KeepsEachBoltUpForAFrameBeyondItsSounds) {
  HeadlessScreen screen("wait 100000", VGA);  // nothing stops the display meanwhile
  const kurvex_test::PageSnapshot blank = screen.Snapshot();
  SetWriteMode(XORPut);
  Storm storm;
  for (int bolt = 0; bolt < 10; ++bolt) {
    // Marks where this bolt's tones begin, as the log keeps growing across all ten bolts.
    const size_t firstTone = screen.backend().SpeakerLog().size();
    const uint64_t start = NowMs();
    FlashBolt(storm);
    uint64_t sounding = 0;
    const std::vector<ToneRecord>& tones = screen.backend().SpeakerLog();
    for (size_t k = firstTone; k < tones.size(); ++k) sounding += tones[k].EndMs - tones[k].StartMs;
    EXPECT_GE(NowMs() - start, sounding + BoltShowMs) << "bolt " << bolt;
  }
  EXPECT_FALSE(screen.FirstDifference(blank).has_value());
}

TEST(StopRequested, TakesAKeyOrExactlyOneButton) {
  struct Case {
    const char* Script;
    bool Stops;
  };
  const Case cases[] = {
      {"wait 100", false},
      {"key a", true},
      {"press left", true},
      {"press right", true},
      {"press left\npress right", false},
  };
  for (const Case& c : cases) {
    HeadlessScreen screen(c.Script, VGA);
    EXPECT_EQ(StopRequested(), c.Stops) << c.Script;
  }
}

}  // namespace

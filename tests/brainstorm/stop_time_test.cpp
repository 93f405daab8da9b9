// The display stops at once: within 100 ms of a key or of a 40 ms click,
// whenever in a bolt it comes, and its sounds up to then are those of a
// display that nobody stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_harness.h"

namespace {

const std::string Start = "key Enter\nwait 100\nkey Alt+L\n";
// Moments after Alt+L, spread over bolts and the pauses within them.
const int MomentsMs[] = {300, 810, 1333, 2100, 2950, 3705, 4620, 5555};
constexpr int WithinMs = 100;

struct Stop {
  const char* What;
  std::string Lines;  // given at the moment; the program must have stopped WithinMs after it began
  int LastsMs;        // how long the lines themselves take
};

TEST(BrainstormStop, EndsWithinATenthOfASecondOfAKeyOrAShortClick) {
  const Stop stops[] = {
      {"a key", "key g\n", 0},
      {"a click of 40 ms", "press left\nwait 40\nrelease left\n", 40},
      {"a right click of 40 ms", "press right\nwait 40\nrelease right\n", 40},
  };
  const ProgramRun unstopped = RunProgram(Start + "wait 7000\nclose\n");
  const std::vector<ToneRecord>& played = unstopped.Headless->SpeakerLog();
  for (const Stop& s : stops) {
    for (const int at : MomentsMs) {
      const std::string before = Start + "wait " + std::to_string(at) + "\n" + s.Lines;
      const ProgramRun ended = RunProgram(before + "idle\n");
      const ProgramRun soon = RunProgram(before + "wait " + std::to_string(WithinMs - s.LastsMs) + "\nclose\n");
      EXPECT_EQ(ScreenDifferences(soon, ended), 0)
          << s.What << " at " << at << " ms: still running " << WithinMs << " ms later" << SaveScreenForFailure(soon);
      // The tones are the unstopped display's, each as long, and none
      // begins after the stop (the 100 ms before Alt+L and a few polls aside).
      const std::vector<ToneRecord>& heard = ended.Headless->SpeakerLog();
      ASSERT_FALSE(heard.empty());
      ASSERT_LE(heard.size(), played.size());
      for (size_t k = 0; k < heard.size(); ++k) {
        EXPECT_EQ(heard[k].FrequencyHz, played[k].FrequencyHz) << s.What << " at " << at << " ms, tone " << k;
        EXPECT_EQ(heard[k].EndMs - heard[k].StartMs, played[k].EndMs - played[k].StartMs)
            << s.What << " at " << at << " ms, tone " << k;
      }
      EXPECT_LE(heard.back().StartMs, 100u + static_cast<uint64_t>(at) + 20u) << s.What << " at " << at << " ms";
    }
  }
}

TEST(BrainstormStop, TheClickThatStopsItChoosesNothingElse) {
  // A long click on the Graph Options label: the display ends, and the menu
  // does not open that label's pull-down for the same press.
  const ProgramRun byKey = RunProgram(Start + "wait 1000\nmove 60 8\nkey g\nidle\n");
  for (const int ms : {40, 300, 3000}) {
    const ProgramRun byClick =
        RunProgram(Start + "wait 1000\nmove 60 8\npress left\nwait " + std::to_string(ms) + "\nrelease left\nidle\n");
    EXPECT_EQ(ScreenDifferences(byClick, byKey), 0) << "a click of " << ms << " ms" << SaveScreenForFailure(byClick);
  }
}

}  // namespace

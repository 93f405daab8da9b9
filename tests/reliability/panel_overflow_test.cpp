// Huge interval values make the intervals panel's text longer than the panel:
// the part that does not fit is cut off at the panel's ends instead of being
// written over the menu bar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/layout.h"
#include "core/graph.h"
#include "support/program_harness.h"

namespace {

struct Case {
  const char* What;
  bool Is3D;
  const char* Items;  // the intervals entered, as hot letters after "a"
  const char* Value;
};

std::string Script(const Case& c, const char* value) {
  std::string s = "key Enter\nwait 100\n";
  if (c.Is3D) s += "type ad\nkey Esc\nkey Esc\n";
  for (const char* item = c.Items; *item != '\0'; ++item) {
    s += std::string("type a") + *item + "a\nkey Esc\ntype " + value + "\nkey Enter\nkey Esc\nkey Esc\nkey Esc\n";
  }
  return s;
}

// Pixels of the menu bar's rows that differ between the runs.
int BarDifferences(const ProgramRun& a, const ProgramRun& b) {
  ScopedPlatform bound(*a.Machine);
  const int top = GraphTop();
  int n = 0;
  for (int y = 0; y < top; ++y) {
    for (int x = 0; x < a.Width(); ++x) n += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
  }
  return n;
}

TEST(IntervalsPanel, TextLongerThanThePanelStaysOffTheMenuBar) {
  const Case cases[] = {
      {"Y intervals 1E38 in 2-D", false, "y", "1E38"},
      {"X and Y intervals -1E38 in 2-D", false, "xy", "-1E38"},
      {"all three intervals 1E38 in 3-D", true, "xyz", "1E38"},
  };
  for (const Case& c : cases) {
    for (const char* adapter : {"VGA", "EGA", "CGA"}) {
      const ProgramRun huge = RunProgram(Script(c, c.Value), {adapter});
      const ProgramRun small = RunProgram(Script(c, "2"), {adapter});
      ASSERT_EQ(huge.ExitCode, 0) << c.What;
      // Every case enters the Y intervals.
      EXPECT_EQ(huge.Shell->Settings.Axis.YIntervals, std::strtod(c.Value, nullptr)) << c.What;
      EXPECT_EQ(BarDifferences(huge, small), 0) << c.What << " on " << adapter << "\n" << SaveScreenForFailure(huge);
    }
  }
}

}  // namespace

// Pull-downs left open on the screen (an entry that changed nothing keeps them,
// and a click on the Graph label runs a command past them) when the hardware
// is switched: the new screen must not get the old screen's saved blocks back.
#include <gtest/gtest.h>

#include <string>

#include "support/program_harness.h"

namespace {

// Back at the bar, Axis Info opened and closed again, then Default Settings.
const std::string Closing = "key Esc\nkey Esc\nkey Esc\nkey Esc\ntype a\nkey Esc\nkey Space\ntype d\nidle\n";

TEST(HardwareSwitch, PullDownsLeftOpenAreForgottenWithTheOldScreen) {
  struct Case {
    const char* From;
    const char* Letter;  // in the Hardware pull-down
    const char* To;
  };
  const Case cases[] = {{"CGA", "v", "VGA"}, {"VGA", "c", "CGA"}, {"EGA", "v", "VGA"}, {"CGA", "e", "EGA"}};
  for (const Case& c : cases) {
    // Z maximum "7 " is unreadable and changes nothing: its pull-downs stay open.
    const std::string script = std::string("key Enter\nwait 100\ntype azx\nkey Esc\ntype 7 \nkey Enter\n") +
                               "click left 160 7\nkey Esc\nkey Esc\nkey Esc\nkey Esc\ntype h" + c.Letter + "\n" +
                               Closing;
    const ProgramRun switched = RunProgram(script, {c.From});
    const ProgramRun fresh = RunProgram("key Enter\nwait 100\n" + Closing, {c.To});
    ASSERT_EQ(switched.ExitCode, 0) << c.From << " to " << c.To;
    EXPECT_EQ(ScreenDifferences(switched, fresh), 0) << c.From << " to " << c.To << "\n" << SaveScreenForFailure(switched);
  }
}

}  // namespace

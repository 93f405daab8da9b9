// The brainstorm display stopped by a mouse click: once the bolts stop, the
// display ends and gives the screen back, without waiting for a key.
#include <gtest/gtest.h>

#include <string>

#include "support/program_harness.h"

namespace {

TEST(BrainstormByMouse, AClickEndsTheDisplayAsAKeyDoes) {
  struct Case {
    const char* What;
    const char* Stop;
  };
  const Case cases[] = {
      {"a left click", "click left 300 300\n"},
      {"a right click", "click right 20 200\n"},
      {"a short press", "press left\nwait 30\nrelease left\n"},
  };
  for (const char* adapter : {"VGA", "CGA"}) {
    const std::string start = "key Enter\nwait 100\nkey Alt+L\nwait 300\n";
    const ProgramRun byKey = RunProgram(start + "key g\nidle\n", {adapter});
    for (const Case& c : cases) {
      const ProgramRun byMouse = RunProgram(start + c.Stop + "idle\n", {adapter});
      ASSERT_EQ(byMouse.ExitCode, 0) << c.What;
      EXPECT_EQ(ScreenDifferences(byMouse, byKey), 0) << c.What << " on " << adapter << "\n" << SaveScreenForFailure(byMouse);
    }
  }
}

}  // namespace

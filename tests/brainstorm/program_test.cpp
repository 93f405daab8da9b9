// The display reached from the program's menu, as a user would.
#include <gtest/gtest.h>

#include <string>

#include "support/program_harness.h"

namespace {

// Dismisses the title page, then (optionally) runs the display from its hot key.
std::string Script(bool brainstorm) {
  std::string s = "wait 300\nkey Enter\nwait 300\n";
  if (brainstorm) s += "key Alt+L\nwait 1500\nkey Space\nwait 300\n";
  return s;
}

TEST(BrainstormInProgram, HotKeyRunsItAndTheScreenComesBack) {
  const ProgramRun plain = RunProgram(Script(false));
  const ProgramRun stormed = RunProgram(Script(true));
  ASSERT_TRUE(plain.Headless != nullptr && stormed.Headless != nullptr);
  EXPECT_TRUE(plain.Headless->SpeakerLog().empty());
  EXPECT_GT(stormed.Headless->SpeakerLog().size(), 10u);
  ASSERT_GT(plain.Width(), 0);
  ASSERT_EQ(plain.Width(), stormed.Width());
  ASSERT_EQ(plain.Height(), stormed.Height());
  int differing = 0;
  for (int y = 0; y < plain.Height(); ++y) {
    for (int x = 0; x < plain.Width(); ++x) differing += plain.Pixel(x, y) != stormed.Pixel(x, y);
  }
  EXPECT_EQ(differing, 0) << SaveScreenForFailure(stormed);
}

}  // namespace

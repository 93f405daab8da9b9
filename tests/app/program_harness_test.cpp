/*
 * Runs the whole program on a headless machine from a script of keys, then inspects the exit code,
 * the final screen and the unread input through the ProgramRun that RunProgram returns. A script
 * that runs out ends the program with a quit request, while a confirmed exit ends it without one.
 */
#include <gtest/gtest.h>

#include "core/keys.h"
#include "support/program_harness.h"

namespace {

struct AdapterCase {
  const char* Adapter;
  int Height;
};

TEST(ProgramHarness, RunEndsWhenTheScriptIsUsedUpAndKeepsTheScreen) {
  const AdapterCase cases[] = {{"VGA", 480}, {"EGA", 350}, {"CGA", 200}};
  for (const AdapterCase& c : cases) {
    ProgramRun run = RunProgram("", {c.Adapter});
    EXPECT_EQ(run.ExitCode, 0) << c.Adapter;
    ASSERT_NE(run.Headless, nullptr);
    EXPECT_TRUE(run.Headless->QuitRequested());
    EXPECT_EQ(run.Width(), 640) << c.Adapter;
    EXPECT_EQ(run.Height(), c.Height) << c.Adapter;
    // The title page is up: the screen is not one colour.
    const int background = run.Pixel(320, c.Height / 2);
    // If every pixel matched the centre one, the count would equal the full area, as on a blank
    // screen.
    EXPECT_LT(run.CountColor(0, 0, 639, c.Height - 1, background), 640 * c.Height) << SaveScreenForFailure(run);
    // Column 640 is one past the last, and reads outside the screen give -1.
    EXPECT_EQ(run.Pixel(640, 0), -1);
  }
}

TEST(ProgramHarness, ScriptKeysReachTheProgram) {
  // Any key leaves the title page; the menu then waits. Every key of the script is read.
  ProgramRun run = RunProgram("key Enter\nkey Esc\n");
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(run.Headless->KeyBuffer().empty());
  EXPECT_EQ(run.Headless->NextLine(), 2u);
  EXPECT_GT(run.Headless->VirtualTimeMs(), 0u);
}

}  // namespace

namespace {

TEST(ProgramHarness, ScreenIsReadableAfterAConfirmedExit) {
  ProgramRun run = RunProgram("key Enter\nkey x\nkey Y\n", {"EGA"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_FALSE(run.Headless->QuitRequested()) << "the program left on its own";
  EXPECT_EQ(run.Height(), 350);
  const int corner = run.Pixel(0, 0);
  EXPECT_GE(corner, 0);
  EXPECT_LT(run.CountColor(0, 0, 639, 349, corner), 640 * 350) << SaveScreenForFailure(run);
}

}  // namespace

/*
 * Drives the mouse, keyboard and clock calls of the input layer and checks what a program reads
 * back. The calls take no platform argument and act on the one currently bound, so a
 * HeadlessScreen or a ScopedPlatform must be alive around them. A script string given to the
 * screen plays the user's part. Where it matters, the backend is asked as well, to show that a
 * change reached it.
 */
#include <gtest/gtest.h>

#include "core/input.h"
#include "support/headless_fixture.h"

namespace {

using kurvex_test::HeadlessScreen;
using kurvex_test::NoGraphics;

TEST(InputMouse, CursorIsVisibleOnlyWhenShowsAndHidesBalance) {
  HeadlessScreen screen("", NoGraphics);
  EXPECT_FALSE(MouseCursorVisible());
  MouseShowCursor();
  EXPECT_TRUE(MouseCursorVisible());
  EXPECT_TRUE(screen.backend().CursorVisible());
  MouseShowCursor();  // beyond visible: no effect
  MouseHideCursor();
  EXPECT_FALSE(MouseCursorVisible());
  EXPECT_FALSE(screen.backend().CursorVisible());
  // Already hidden, so this goes one deeper: hides add up, while the extra show above counted for
  // nothing.
  MouseHideCursor();
  MouseShowCursor();
  EXPECT_FALSE(MouseCursorVisible()) << "two hides need two shows";
  MouseShowCursor();
  EXPECT_TRUE(MouseCursorVisible());
  EXPECT_TRUE(screen.backend().CursorVisible());
}

struct RangeCase {
  int Min, Max;  // as given, possibly reversed
  int Pointer;
  int Reported;
};

TEST(InputMouse, RangesClampThePositionEitherWayRound) {
  // A reversed pair counts as the same range: with 200 and 100, a pointer at 50 is raised to 100.
  const RangeCase cases[] = {
      {100, 200, 50, 100}, {100, 200, 250, 200}, {100, 200, 150, 150},
      {200, 100, 50, 100}, {200, 100, 250, 200}, {0, 639, 900, 639},
  };
  for (const RangeCase& c : cases) {
    // Both axes get the same number, so one expected value serves for X and Y.
    const std::string script = "move " + std::to_string(c.Pointer) + " " + std::to_string(c.Pointer) + "\n";
    HeadlessScreen screen(script, NoGraphics);
    MouseSetXRange(c.Min, c.Max);
    MouseSetYRange(c.Min, c.Max);
    EXPECT_EQ(MouseX(), c.Reported) << c.Min << ".." << c.Max << " at " << c.Pointer;
    EXPECT_EQ(MouseY(), c.Reported) << c.Min << ".." << c.Max << " at " << c.Pointer;
  }
}

TEST(InputMouse, SetPositionMovesThePointerWithinTheRanges) {
  HeadlessScreen screen("", NoGraphics);
  MouseSetXRange(10, 300);
  MouseSetYRange(20, 100);
  MouseSetPosition(150, 60);
  EXPECT_EQ(MouseX(), 150);
  EXPECT_EQ(MouseY(), 60);
  // -5 lies below 10 and 500 above 100, so each axis stops at its nearer end.
  MouseSetPosition(-5, 500);
  EXPECT_EQ(screen.backend().PointerX(), 10);
  EXPECT_EQ(screen.backend().PointerY(), 100);
}

TEST(InputMouse, ASpentLeftPressReadsAsUpUntilLetGoOf) {
  // Left held from 0 to 400 ms, the right one from 200 to 300, left again from 500.
  HeadlessScreen screen("press left\nwait 200\npress right\nwait 100\nrelease right\nwait 100\nrelease left\n"
                        "wait 100\npress left\n",
                        NoGraphics);
  ASSERT_EQ(MouseButtonState(), 1);
  MouseSpendLeftPress();
  // The state read last at each moment (every read is a poll, 1 ms).
  const auto stateAt = [](uint64_t ms) {
    // Reads once before looking at the clock, so there is a state to return even if ms has passed.
    // The clock does not run backwards, so the moments must be asked for in rising order.
    int state = MouseButtonState();
    while (NowMs() < ms) state = MouseButtonState();
    return state;
  };
  EXPECT_EQ(stateAt(150), 0) << "held, but spent";
  EXPECT_EQ(stateAt(250), 3) << "with the right button down, both count as ever";
  EXPECT_EQ(stateAt(350), 0) << "the right let go of, the left still spent";
  EXPECT_EQ(stateAt(450), 0);
  EXPECT_EQ(stateAt(550), 1) << "the next press is seen";
  MouseSpendLeftPress();
  EXPECT_EQ(MouseButtonState(), 0);
}

TEST(InputMouse, WithoutABackendThereIsNoKeyboardMouseOrClock) {
  Platform bare;
  ScopedPlatform bound(bare);
  EXPECT_FALSE(KeyWaiting());
  // With nothing to wait for, the read returns Esc at once instead of blocking.
  EXPECT_EQ(ReadKeyChar(), 27);
  EXPECT_EQ(MouseButtonState(), 0);
  EXPECT_FALSE(QuitRequested());
  // Returns without moving any clock: NowMs still gives 0 below.
  PauseMs(1000);
  SpeakerTone(440);
  SpeakerOff();
  EXPECT_EQ(NowMs(), 0u);
  MouseShowCursor();
  EXPECT_TRUE(MouseCursorVisible());
}

TEST(InputMouse, ScopedPlatformRestoresTheOuterBinding) {
  Platform outer, inner;
  {
    ScopedPlatform a(outer);
    {
      ScopedPlatform b(inner);
      EXPECT_EQ(&CurrentPlatform(), &inner);
    }
    EXPECT_EQ(&CurrentPlatform(), &outer);
  }
  // Nothing was bound before outer, so its end leaves no platform at all.
  EXPECT_FALSE(HasPlatform());
}

}  // namespace

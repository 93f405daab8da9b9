#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/graph.h"
#include "core/input.h"
#include "core/keys.h"
#include "support/png_reader.h"
#include "support/headless_fixture.h"

namespace {

using kurvex_test::HeadlessScreen;
using kurvex_test::NoGraphics;


// Polls the keyboard the way a program waiting for a key does (WaitKey says
// at every empty poll that it waits), at most `limit` times.
void PollUntilQuit(int limit) {
  for (int i = 0; i < limit && !QuitRequested(); ++i) {
    if (!KeyWaiting()) WaitingForInput();
  }
}

// Polls as a plot does between its samples: the program is busy, not waiting.
void PollWhileBusy(int polls) {
  for (int i = 0; i < polls; ++i) {
    KeyWaiting();
    MouseButtonState();
  }
}

TEST(HeadlessBackend, KeyLineWaitsUntilTheProgramHasReadEveryEarlierKey) {
  HeadlessScreen screen("key a\nkey Right\nkey b\n", NoGraphics);
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(screen.backend().KeyBuffer().size(), 1u);  // Right waits until "a" is read
  for (int i = 0; i < 5; ++i) KeyWaiting();
  EXPECT_EQ(screen.backend().KeyBuffer().size(), 1u);
  EXPECT_EQ(ReadKeyChar(), 'a');
  EXPECT_EQ(ReadKeyChar(), 0);
  EXPECT_EQ(screen.backend().KeyBuffer().size(), 1u);  // the scan code is still to be read; "b" waits
  EXPECT_EQ(ReadKeyChar(), ScanRight);
  EXPECT_EQ(ReadKeyChar(), 'b');
}

TEST(HeadlessBackend, TypedTextArrivesOneCharacterAtATime) {
  HeadlessScreen screen("type Y=X!\n", NoGraphics);
  std::string read;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(KeyWaiting());
    EXPECT_EQ(screen.backend().KeyBuffer().size(), 1u);
    read += static_cast<char>(ReadKeyChar());
  }
  EXPECT_EQ(read, "Y=X!");
}

TEST(HeadlessBackend, ClickHoldsTheButtonUntilTheProgramHasReadIt) {
  HeadlessScreen screen("click left 120 45\nkey x\n", NoGraphics);
  const uint64_t start = NowMs();
  // A program busy with the keyboard alone: the press waits for it.
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(KeyWaiting()) << i;
  EXPECT_EQ(screen.backend().Buttons(), 1);
  EXPECT_EQ(MouseButtonState(), 1);
  // Within the same pass the button stays down while the position is read.
  EXPECT_EQ(MouseX(), 120);
  EXPECT_EQ(MouseY(), 45);
  EXPECT_EQ(MouseButtonState(), 1);
  // Back at the keyboard, the click lasts as long as a person's at the least.
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(MouseButtonState(), 1);
  int polls = 0;
  while (MouseButtonState() == 1 && polls < 1000) {
    EXPECT_FALSE(KeyWaiting());
    ++polls;
  }
  EXPECT_LT(polls, 1000);
  EXPECT_GE(NowMs() - start, ShortestClickMs);
  // The next line goes on at the following poll, never in the one that let go.
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyChar(), 'x');
}

TEST(HeadlessBackend, APressComesOnlyAfterThePassThatReadTheKeysBefore) {
  for (const char* script : {"key a\npress left\n", "key a\nclick left\n"}) {
    HeadlessScreen screen(script, NoGraphics);
    // One pass of a key wait: the key, then the button in the same pass.
    ASSERT_TRUE(KeyWaiting());
    EXPECT_EQ(ReadKeyChar(), 'a');
    EXPECT_EQ(MouseButtonState(), 0) << script << ": the press would answer for the key";
    // The next pass asks the keyboard again, and the press is there.
    EXPECT_FALSE(KeyWaiting());
    EXPECT_EQ(MouseButtonState(), 1) << script;
  }
}

TEST(HeadlessBackend, ClickIsLetGoForAProgramThatReadsOnlyTheButtons) {
  HeadlessScreen screen("click right\n", NoGraphics);
  ASSERT_EQ(MouseButtonState(), 2);
  int downReads = 1;
  while (MouseButtonState() == 2 && downReads < 1000) ++downReads;
  EXPECT_GE(downReads, static_cast<int>(HeadlessClickHoldMs) - 1);
  EXPECT_LT(downReads, 1000);
}

TEST(HeadlessBackend, PressAndReleaseBetweenTwoReadsIsSeenAsOneClick) {
  HeadlessScreen screen("press left\nrelease left\nmove 7 9\n", NoGraphics);
  const uint64_t start = NowMs();
  EXPECT_EQ(MouseButtonState(), 1);
  EXPECT_EQ(MouseButtonState(), 1);
  int polls = 0;
  while (polls < 1000) {
    KeyWaiting();
    if (MouseButtonState() == 0) break;
    ++polls;
  }
  EXPECT_LT(polls, 1000);
  EXPECT_GE(NowMs() - start, ShortestClickMs);
  KeyWaiting();
  EXPECT_EQ(MouseX(), 7);
  EXPECT_EQ(MouseY(), 9);
}

TEST(HeadlessBackend, PressHoldsUntilRelease) {
  HeadlessScreen screen("press right\nwait 30\nrelease right\n", NoGraphics);
  int reads = 0;
  while (MouseButtonState() == 2 && reads < 1000) ++reads;
  EXPECT_GE(reads, 30);
  EXPECT_LT(reads, 40);
}

TEST(HeadlessBackend, VirtualTimeAdvancesByPollsAndPauses) {
  HeadlessScreen screen("wait 100000\n", NoGraphics);
  const uint64_t start = NowMs();
  KeyWaiting();
  MouseButtonState();
  EXPECT_EQ(NowMs(), start + 2);
  PauseMs(10);
  EXPECT_EQ(NowMs(), start + 12);
  PauseMs(-5);  // a negative pause is no pause
  EXPECT_EQ(NowMs(), start + 12);
}

TEST(HeadlessBackend, WaitLineHoldsBackTheNextLineForItsVirtualTime) {
  HeadlessScreen screen("wait 50\nkey q\n", NoGraphics);
  const uint64_t start = NowMs();
  int polls = 0;
  while (!KeyWaiting() && polls < 1000) ++polls;
  EXPECT_GE(NowMs() - start, 50u);
  EXPECT_LE(NowMs() - start, 52u);
  EXPECT_EQ(ReadKeyChar(), 'q');

  // A pause lets the waiting time pass just as polls do.
  HeadlessScreen paused("wait 200\nkey w\n", NoGraphics);
  KeyWaiting();
  EXPECT_FALSE(KeyWaiting());
  PauseMs(200);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyChar(), 'w');
}

TEST(HeadlessBackend, UsedUpScriptEndsTheRunOnceTheProgramSaysItWaits) {
  HeadlessScreen screen("key a\n", NoGraphics);
  ASSERT_TRUE(KeyWaiting());
  WaitingForInput();  // said with a key in the buffer: not yet waiting
  for (int i = 0; i < 3000; ++i) ASSERT_FALSE(QuitRequested()) << "the key was never read";
  EXPECT_EQ(ReadKeyChar(), 'a');
  // Busy for a long stretch, nothing drawn: still at work.
  PollWhileBusy(2000);  // four virtual seconds, well short of the ten a shot waits at most
  EXPECT_FALSE(QuitRequested());
  int polls = 0;
  while (!QuitRequested() && polls < 10000) {
    if (!KeyWaiting()) WaitingForInput();
    ++polls;
  }
  EXPECT_TRUE(QuitRequested());
  EXPECT_LE(polls, 2);
  // Every wait now ends at once.
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyChar(), KeyEsc);
  EXPECT_EQ(MouseButtonState(), 0);
}

TEST(HeadlessBackend, WaitingForAKeyEndsWithEscWhenTheScriptRunsOut) {
  HeadlessScreen screen("key Enter\n", NoGraphics);
  EXPECT_EQ(ReadKeyChar(), KeyEnter);
  const uint64_t read = screen.backend().VirtualTimeMs();
  EXPECT_EQ(ReadKeyChar(), KeyEsc);  // a wait for a key says so: the window "closes" at once
  EXPECT_TRUE(QuitRequested());
  EXPECT_LE(screen.backend().VirtualTimeMs() - read, 3u);
}

TEST(HeadlessBackend, CloseEndsTheRunAtOnceThoughTheProgramIsAtWork) {
  HeadlessScreen screen("wait 30\nclose\nkey a\n", NoGraphics);
  for (int i = 0; i < 25; ++i) KeyWaiting();  // a plot's polls for Esc, 1 ms each
  EXPECT_FALSE(QuitRequested());
  for (int i = 0; i < 10; ++i) KeyWaiting();
  EXPECT_TRUE(QuitRequested());
  EXPECT_FALSE(screen.backend().EndedIdle());
  EXPECT_TRUE(screen.backend().KeyBuffer().empty());  // nothing after the close is carried out
  EXPECT_TRUE(screen.backend().Errors().empty());
}

TEST(HeadlessBackend, ProgramThatNeverRestsIsEndedTenSecondsAfterTheLastLine) {
  HeadlessScreen screen("", VGA);
  int frames = 0;
  while (!QuitRequested() && frames < 100000) {
    PutPixel(frames % 640, 10, frames % 16);
    KeyWaiting();
    ++frames;
  }
  EXPECT_TRUE(QuitRequested());
  EXPECT_GE(screen.backend().VirtualTimeMs(), HeadlessShotLimitMs);
  EXPECT_LE(screen.backend().VirtualTimeMs(), HeadlessShotLimitMs + 2);
}

TEST(HeadlessBackend, LongWaitIsNoStall) {
  HeadlessScreen screen("wait 90000\nkey z\n", NoGraphics);
  PauseMs(89990);
  EXPECT_FALSE(KeyWaiting());
  EXPECT_FALSE(QuitRequested());
  PauseMs(10);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyChar(), 'z');
  EXPECT_TRUE(screen.backend().Errors().empty());
}

TEST(HeadlessBackend, LineThatNeverCompletesEndsTheRunWithAnError) {
  HeadlessScreen screen("key a\nkey b\n", NoGraphics);
  int polls = 0;
  while (!QuitRequested() && polls < 100000) {
    KeyWaiting();  // never reads
    ++polls;
  }
  ASSERT_TRUE(QuitRequested());
  ASSERT_EQ(screen.backend().Errors().size(), 1u);
  EXPECT_NE(screen.backend().Errors()[0].find("line 2"), std::string::npos) << screen.backend().Errors()[0];
}

TEST(HeadlessBackend, ShotWaitsUntilTheProgramHasStoppedDrawing) {
  const std::string file = (kurvex_test::ScratchDir() / "drawing.png").string();
  std::filesystem::remove(file);
  HeadlessScreen screen("shot " + file + "\n", VGA);
  // A plot that polls for Esc after every pixel: never idle while it draws.
  for (int x = 0; x < 400; ++x) {
    PutPixel(x, 100, 14);
    KeyWaiting();
    MouseButtonState();
    ASSERT_TRUE(screen.backend().ShotsWritten().empty()) << "shot taken while drawing, at x = " << x;
  }
  // A stretch of samples that draw nothing (an undefined part of a curve or a
  // surface), however long, is not a rest.
  PollWhileBusy(2000);  // four virtual seconds, well short of the ten a shot waits at most
  ASSERT_TRUE(screen.backend().ShotsWritten().empty()) << "shot taken in a stretch without drawing";
  // Said to wait, but drawn on since: not at rest until it says so again.
  WaitingForInput();
  PutPixel(639, 100, 13);
  PollWhileBusy(3);
  ASSERT_TRUE(screen.backend().ShotsWritten().empty()) << "shot taken though the screen changed since";
  WaitingForInput();
  KeyWaiting();
  ASSERT_EQ(screen.backend().ShotsWritten().size(), 1u);

  std::vector<uint32_t> rgb;
  int w = 0, h = 0;
  std::string error;
  ASSERT_TRUE(ReadPng(file, rgb, w, h, error)) << error;
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);
  for (int x = 0; x < 400; ++x) ASSERT_EQ(rgb[100 * 640 + x], PaletteRGB(14)) << x;
  EXPECT_EQ(rgb[100 * 640 + 400], PaletteRGB(0));
  EXPECT_EQ(rgb[100 * 640 + 639], PaletteRGB(13));
}

TEST(HeadlessBackend, ShotOfAProgramThatNeverRestsIsTakenAfterTenSeconds) {
  const std::string file = (kurvex_test::ScratchDir() / "busy.png").string();
  HeadlessScreen screen("shot " + file + "\n", VGA);
  int polls = 0;
  while (screen.backend().ShotsWritten().empty() && polls < 100000) {
    PutPixel(polls % 640, 0, 1 + polls % 15);
    KeyWaiting();
    ++polls;
  }
  EXPECT_EQ(screen.backend().ShotsWritten().size(), 1u);
  EXPECT_GE(static_cast<uint64_t>(polls), HeadlessShotLimitMs - 1);
  EXPECT_LE(static_cast<uint64_t>(polls), HeadlessShotLimitMs + 1);
}

struct ModeCase {
  int Driver;
  int Width, Height;
};

TEST(HeadlessBackend, ShotIsTheVisiblePageInRealColoursInEveryMode) {
  const ModeCase modes[] = {{VGA, 640, 480}, {EGA, 640, 350}, {CGA, 640, 200}};
  const std::filesystem::path dir = kurvex_test::ScratchDir();
  for (const ModeCase& m : modes) {
    const std::string file = (dir / ("mode" + std::to_string(m.Driver) + ".png")).string();
    HeadlessScreen screen("shot " + file + "\n", m.Driver);
    PutPixel(5, 6, GetMaxColor());
    PutPixel(m.Width - 1, m.Height - 1, GetMaxColor());
    std::vector<uint32_t> expected(static_cast<size_t>(m.Width) * m.Height);
    FrameToRGB(VisibleFrame(), expected.data());
    PollUntilQuit(100);
    ASSERT_EQ(screen.backend().ShotsWritten().size(), 1u) << m.Driver;
    std::vector<uint32_t> rgb;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(ReadPng(file, rgb, w, h, error)) << error;
    EXPECT_EQ(w, m.Width);
    EXPECT_EQ(h, m.Height);
    EXPECT_EQ(rgb, expected) << m.Driver;
    EXPECT_NE(rgb[6 * static_cast<size_t>(m.Width) + 5], rgb[0]) << "the drawn pixel is missing";
  }
}

TEST(HeadlessBackend, ShotThatCannotBeWrittenIsReportedNotCounted) {
  const std::string file = (kurvex_test::ScratchDir() / "no-such-dir" / "x.png").string();
  HeadlessScreen screen("shot " + file + "\n", VGA);
  PollUntilQuit(100);
  EXPECT_TRUE(screen.backend().ShotsWritten().empty());
  ASSERT_EQ(screen.backend().Errors().size(), 1u);
  EXPECT_NE(screen.backend().Errors()[0].find("line 1"), std::string::npos);
}

TEST(HeadlessBackend, ScreenAtTheEndIsKeptForTheCaller) {
  HeadlessScreen screen("", VGA);
  PutPixel(3, 4, 9);
  PollUntilQuit(100);
  ASSERT_TRUE(QuitRequested());
  ASSERT_EQ(screen.backend().ScreenAtQuit().Width, 640);
  EXPECT_EQ(screen.backend().ScreenAtQuit().Indices[4 * 640 + 3], 9);
  EXPECT_EQ(screen.backend().ScreenAtQuit().RGB()[4 * 640 + 3], PaletteRGB(9));
}

TEST(HeadlessBackend, FinalScreenIsTheOneShownAtTheLastInputWhenTheRunWasNotEnded) {
  HeadlessScreen screen("key y\n", VGA);
  EXPECT_FALSE(screen.backend().HasFinalScreen());
  PutPixel(1, 1, 12);
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyChar(), 'y');
  PutPixel(2, 2, 13);  // drawn after the last key: not part of the picture the program left
  ASSERT_FALSE(QuitRequested());
  ASSERT_TRUE(screen.backend().HasFinalScreen());
  EXPECT_EQ(screen.backend().FinalScreen().Width, 640);
  EXPECT_EQ(screen.backend().FinalScreen().Indices[1 * 640 + 1], 12);
  EXPECT_EQ(screen.backend().FinalScreen().Indices[2 * 640 + 2], 0);
  // Once the run is ended, the screen at that moment wins.
  PollUntilQuit(100);
  ASSERT_TRUE(QuitRequested());
  EXPECT_EQ(screen.backend().FinalScreen().Indices[2 * 640 + 2], 13);
  EXPECT_EQ(screen.backend().FinalScreen().RGB()[2 * 640 + 2], PaletteRGB(13));
}

TEST(HeadlessBackend, SpeakerTonesAreLoggedInVirtualTime) {
  HeadlessScreen screen("", NoGraphics);
  const uint64_t t0 = NowMs();
  SpeakerTone(440);
  PauseMs(30);
  SpeakerTone(18);  // too low for the PC timer: the speaker stays as it was
  SpeakerTone(880);
  PauseMs(5);
  SpeakerOff();
  SpeakerOff();
  const std::vector<ToneRecord>& log = screen.backend().SpeakerLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].FrequencyHz, 440);
  EXPECT_EQ(log[0].StartMs, t0);
  EXPECT_TRUE(log[0].Ended);
  EXPECT_EQ(log[0].EndMs, t0 + 30);
  EXPECT_EQ(log[1].FrequencyHz, 880);
  EXPECT_EQ(log[1].StartMs, t0 + 30);
  EXPECT_EQ(log[1].EndMs, t0 + 35);
}

}  // namespace

// The frames the core hands its backend: one at the start of every input poll
// and pause, showing the visible page as it is, valid through that poll.
#include <gtest/gtest.h>

#include "core/graph.h"
#include "core/input.h"
#include "support/headless_fixture.h"

namespace {

using kurvex_test::FakeBackend;
using kurvex_test::KeyAt;

class BackendFrames : public ::testing::Test {
 protected:
  void Start(int driver) { screen_.Start(driver); }
  static size_t At(int x, int y) { return static_cast<size_t>(y) * 640 + static_cast<size_t>(x); }

  kurvex_test::FakeScreen screen_{kurvex_test::NoGraphics};
  FakeBackend* io_ = &screen_.io();
};

TEST_F(BackendFrames, EveryPollAndPauseBeginsWithTheVisiblePage) {
  Start(VGA);
  SetBkColor(1);
  PutPixel(3, 4, 12);
  KeyWaiting();
  EXPECT_EQ(io_->Presents, 1);
  EXPECT_EQ(io_->Pumps, 1);
  const Frame f = io_->LastFrame;
  ASSERT_TRUE(HasPicture(f));
  EXPECT_TRUE(f.On);
  EXPECT_EQ(f.Width, 640);
  EXPECT_EQ(f.Height, 480);
  EXPECT_EQ(f.Indices[At(3, 4)], 12);
  EXPECT_EQ(f.Colours[0], PaletteRGB(1));  // the background colour on index 0
  EXPECT_EQ(f.Colours[12], PaletteRGB(12));
  MouseButtonState();
  MouseX();
  PauseMs(5);
  EXPECT_EQ(io_->Presents, 4);
  EXPECT_EQ(io_->Pumps, 3);
  EXPECT_EQ(io_->Pauses, 1);
}

TEST_F(BackendFrames, TheSerialTellsANewPictureFromTheSameOne) {
  Start(VGA);
  KeyWaiting();
  const uint64_t first = io_->LastFrame.Serial;
  KeyWaiting();
  EXPECT_EQ(io_->LastFrame.Serial, first);
  Line(0, 0, 10, 10);
  KeyWaiting();
  EXPECT_GT(io_->LastFrame.Serial, first);
}

TEST_F(BackendFrames, AKeyIsReadInThePollThatPresentedTheScreenItWasTypedAt) {
  Start(EGA);
  bool checked = false;
  io_->Events.push_back(KeyAt(0, 'a', [&] {
    // Handed out in the same poll as the frame: the frame is still the screen.
    ASSERT_TRUE(HasPicture(io_->LastFrame));
    EXPECT_EQ(io_->LastFrame.Serial, VisibleFrame().Serial);
    EXPECT_EQ(io_->LastFrame.Indices[At(5, 5)], 9);
    checked = true;
  }));
  SetActivePage(1);
  PutPixel(5, 5, 4);  // the hidden page is not shown
  SetActivePage(0);
  PutPixel(5, 5, 9);
  EXPECT_EQ(ReadKeyChar(), 'a');
  EXPECT_TRUE(checked);
}

TEST_F(BackendFrames, TheTwoColourScreenShowsEveryOtherIndexWhite) {
  Start(CGA);
  SetBkColor(4);
  KeyWaiting();
  const Frame f = io_->LastFrame;
  ASSERT_TRUE(HasPicture(f));
  EXPECT_EQ(f.Height, 200);
  EXPECT_EQ(f.Colours[0], PaletteRGB(4));
  for (int c = 1; c < 16; ++c) EXPECT_EQ(f.Colours[c], PaletteRGB(15)) << c;
}

TEST_F(BackendFrames, NoScreenBeforeInitGraphAndTheLastOneAfterCloseGraph) {
  KeyWaiting();
  EXPECT_FALSE(HasPicture(io_->LastFrame));
  EXPECT_FALSE(io_->LastFrame.On);
  Start(VGA);
  PutPixel(7, 7, 2);
  CloseGraph();
  KeyWaiting();
  const Frame f = io_->LastFrame;
  EXPECT_FALSE(f.On);
  ASSERT_TRUE(HasPicture(f));
  EXPECT_EQ(f.Indices[At(7, 7)], 2);
}

}  // namespace

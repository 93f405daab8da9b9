/*
 * Checks the geometry between the window and the framebuffer. PictureRect places a 4:3 picture in
 * the output, and its result feeds both WindowToFramebuffer and FramebufferToWindow, so a wrong
 * rectangle also shows up in the mapping tests. The last test covers the whole-number scale chosen
 * for the first window.
 */
#include <gtest/gtest.h>

#include "backends/sdl/sdl_view.h"

namespace {

TEST(SdlView, PictureIsTheLargestCentred4By3Area) {
  struct Case {
    int outW, outH;
    ViewRect expected;
  };
  // The tighter side sets the size and the spare space is halved, rounding down: 700x1000 gives a
  // height of 700 * 3 / 4 = 525 and a top of (1000 - 525) / 2 = 237.
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {240, 0, 1440, 1080}},  // full screen on a wide monitor: bars left and right
      {1280, 1024, {0, 32, 1280, 960}},    // a 5:4 monitor: bars above and below
      {1000, 600, {100, 0, 800, 600}},
      {700, 1000, {0, 237, 700, 525}},
      {641, 481, {0, 0, 641, 481}},        // 481 * 4 / 3 = 641.33, rounded
      {0, 480, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const ViewRect r = PictureRect(c.outW, c.outH);
    EXPECT_EQ(r.X, c.expected.X) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.Y, c.expected.Y) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.W, c.expected.W) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.H, c.expected.H) << c.outW << "x" << c.outH;
  }
}

TEST(SdlView, WindowPointsMapToFramebufferPixels) {
  struct Case {
    const char* name;
    int outW, outH, fbW, fbH;
    int wx, wy;
    int fx, fy;
  };
  // The expected values follow the centre of a window pixel, not its edge: with rows 2.4 high,
  // window row 2 gives 2.5 / 2.4 = 1.04, so framebuffer row 1, while row 1 gives 1.5 / 2.4 = 0.63,
  // so row 0.
  const Case cases[] = {
      {"VGA 1:1 corner", 640, 480, 640, 480, 0, 0, 0, 0},
      {"VGA 1:1 far corner", 640, 480, 640, 480, 639, 479, 639, 479},
      {"VGA doubled", 1280, 960, 640, 480, 1279, 959, 639, 479},
      {"VGA doubled, odd point", 1280, 960, 640, 480, 3, 5, 1, 2},
      {"full screen, picture's left edge", 1920, 1080, 640, 480, 240, 0, 0, 0},
      {"full screen, centre", 1920, 1080, 640, 480, 960, 540, 320, 240},
      {"full screen, picture's far corner", 1920, 1080, 640, 480, 1679, 1079, 639, 479},
      {"full screen, left bar clamps", 1920, 1080, 640, 480, 10, 300, 0, 133},
      {"full screen, right bar clamps", 1920, 1080, 640, 480, 1919, 300, 639, 133},
      {"above the picture clamps", 1280, 1024, 640, 480, 640, 5, 320, 0},
      {"below the picture clamps", 1280, 1024, 640, 480, 640, 1020, 320, 479},
      // CGA's 200 rows fill the same 4:3 picture: each row is 2.4 window rows high.
      {"CGA top row", 640, 480, 640, 200, 100, 1, 100, 0},
      {"CGA second row", 640, 480, 640, 200, 100, 2, 100, 1},
      {"CGA bottom row", 640, 480, 640, 200, 100, 479, 100, 199},
      {"CGA middle", 640, 480, 640, 200, 320, 240, 320, 100},
      {"CGA full screen", 1920, 1080, 640, 200, 1679, 1079, 639, 199},
      {"CGA full screen, end of row 0", 1920, 1080, 640, 200, 960, 4, 320, 0},
      {"CGA full screen, row 1 starts at 5.4", 1920, 1080, 640, 200, 960, 5, 320, 1},
      {"EGA bottom row", 1280, 960, 640, 350, 0, 959, 0, 349},
  };
  for (const Case& c : cases) {
    // Starting at -1 keeps an output that was never written from passing as pixel 0.
    int fx = -1, fy = -1;
    WindowToFramebuffer(PictureRect(c.outW, c.outH), c.fbW, c.fbH, c.wx, c.wy, fx, fy);
    EXPECT_EQ(fx, c.fx) << c.name;
    EXPECT_EQ(fy, c.fy) << c.name;
  }
}

TEST(SdlView, WarpedPointerLandsOnThePixelAskedFor) {
  struct Size {
    int outW, outH, fbW, fbH;
  };
  // In each size the picture has at least as many columns and rows as the framebuffer, so every
  // framebuffer pixel has a window pixel that maps back to it; a smaller picture would make the
  // round trip impossible.
  const Size sizes[] = {
      {640, 480, 640, 480}, {1920, 1080, 640, 480}, {1920, 1080, 640, 200}, {800, 600, 640, 350},
      {1023, 767, 640, 200}, {3840, 2160, 640, 480}, {641, 480, 640, 350},
  };
  for (const Size& s : sizes) {
    const ViewRect r = PictureRect(s.outW, s.outH);
    // Steps of 7 and 13 sample the screen at changing offsets within the uneven scales without
    // visiting every pixel.
    for (int fy = 0; fy < s.fbH; fy += 7) {
      for (int fx = 0; fx < s.fbW; fx += 13) {
        int wx = 0, wy = 0, bx = -1, by = -1;
        FramebufferToWindow(r, s.fbW, s.fbH, fx, fy, wx, wy);
        EXPECT_GE(wx, r.X);
        EXPECT_LT(wx, r.X + r.W);
        WindowToFramebuffer(r, s.fbW, s.fbH, wx, wy, bx, by);
        // ASSERT ends the test at the first bad pixel, where EXPECT would report thousands.
        ASSERT_EQ(bx, fx) << s.outW << "x" << s.outH << " mode " << s.fbW << "x" << s.fbH;
        ASSERT_EQ(by, fy) << s.outW << "x" << s.outH << " mode " << s.fbW << "x" << s.fbH;
      }
    }
  }
}

TEST(SdlView, FirstWindowIsTheLargestWholeMultipleThatFits) {
  struct Case {
    int desktopW, desktopH, scale;
  };
  // The smaller of the two whole quotients by 640x480 wins: 2560x1400 allows 4 across but 2 down,
  // so 2. A desktop smaller than 640x480 still gets 1, never 0.
  const Case cases[] = {{1920, 1050, 2}, {2560, 1400, 2}, {3840, 2100, 4}, {1280, 1000, 2}, {1024, 740, 1}, {600, 400, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(InitialWindowScale(c.desktopW, c.desktopH), c.scale) << c.desktopW << "x" << c.desktopH;
  }
}

}  // namespace

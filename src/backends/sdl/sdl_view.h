// Where the picture sits in the window: the framebuffer always fills a 4:3
// area (a monitor's shape, whatever the mode's pixel count), centred, with
// black bars outside it. The mouse is mapped through the same area.
#pragma once

struct ViewRect {
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;
};

// The largest 4:3 rectangle centred in an output of outW x outH pixels.
ViewRect PictureRect(int outW, int outH);
// The framebuffer pixel under a window point; points outside the picture give
// the nearest edge pixel.
void WindowToFramebuffer(const ViewRect& r, int fbW, int fbH, int wx, int wy, int& fx, int& fy);
// The window point at the centre of a framebuffer pixel (it maps back to that
// pixel whenever the picture is at least as large as the framebuffer).
void FramebufferToWindow(const ViewRect& r, int fbW, int fbH, int fx, int fy, int& wx, int& wy);
// The first window size for a framebuffer of the largest mode: the largest
// whole multiple of 640x480 that fits the usable desktop (at least 1).
int InitialWindowScale(int desktopW, int desktopH);

// The cancel test every plotter makes between samples.
#include "core/input.h"
#include "plot/plot.h"

bool InputWaiting() {
  const int buttons = MouseButtonState();
  return KeyWaiting() || buttons == 1 || buttons == 2;
}

bool PlotCancelled() {
  if (!InputWaiting()) return false;
  // One pass of WaitKey's read, never a wait: a button let go of since the
  // test above (the click that chose Graph) must not hold the plot until the
  // next key.
  int c = KeyWaiting() ? ReadKeyChar() : 255;
  const int buttons = MouseButtonState();
  if (buttons == 1) {
    c = 13;
  } else if (buttons == 2) {
    c = 27;
  }
  return c == 27;
}

// The program's two text styles per driver, for tests of the layers below the
// shell (which owns SetTextStyleFor and MenuTextOffset). app_tests checks that
// these agree with the shell's own.
#pragma once

#include "core/graph.h"

namespace kurvex_test {

// Menus, status bar and pages.
inline void LargeTextStyle(int driver, int direction) {
  if (driver == VGA) {
    SetTextStyle(TriplexFont, direction, 1);
    SetUserCharSize(6, 13, 1, 2);
  } else if (driver == EGA) {
    SetTextStyle(TriplexFont, direction, 1);
    SetUserCharSize(4, 9, 2, 5);
  } else {
    SetTextStyle(DefaultFont, direction, 1);
  }
}

// The two information panels.
inline void SmallTextStyle(int driver, int direction) {
  if (driver == VGA || driver == EGA) {
    SetTextStyle(SmallFont, direction, 5);
  } else {
    SetTextStyle(SmallFont, direction, 4);
    if (direction == VertDir) SetUserCharSize(2, 3, 1, 1);
  }
}

// Vertical offset of the text on the menu bar and in the status bar.
inline int MenuTextOffsetFor(int driver) { return driver == VGA ? -3 : driver == EGA ? -2 : 1; }

}  // namespace kurvex_test

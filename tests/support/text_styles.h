// The program's two text styles per driver (ui/text_style.h), as the tests
// of the layers below the shell name them.
#pragma once

#include <cstdint>

#include "ui/text_style.h"

namespace kurvex_test {

// Menus, status bar and pages.
inline void LargeTextStyle(int driver, int direction) {
  SetTextStyleFor(static_cast<int16_t>(driver), direction, TextKind::Large);
}

// The two information panels.
inline void SmallTextStyle(int driver, int direction) {
  SetTextStyleFor(static_cast<int16_t>(driver), direction, TextKind::Small);
}

// Vertical offset of the text on the menu bar and in the status bar.
inline int MenuTextOffsetFor(int driver) { return MenuTextOffset(static_cast<int16_t>(driver)); }

}  // namespace kurvex_test

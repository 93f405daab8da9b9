/*
 * Chooses font, size and scaling by driver and text kind, and the vertical offset of the bar text;
 * drivers other than VGA and EGA share the last branch.
 */
#include "ui/text_style.h"

#include "core/graph.h"

void SetTextStyleFor(int16_t driver, int direction, TextKind kind) {
  if (kind != TextKind::Small && kind != TextKind::Large) return;  // a value from outside the two kinds
  if (driver == VGA || driver == EGA) {
    if (kind == TextKind::Small) {
      SetTextStyle(SmallFont, direction, 5);
    } else {
      SetTextStyle(TriplexFont, direction, 1);
      // The factors replace size 1, so they follow SetTextStyle: 6/13 of the width and 1/2 of the
      // height on VGA.
      if (driver == VGA) {
        SetUserCharSize(6, 13, 1, 2);
      } else {
        SetUserCharSize(4, 9, 2, 5);
      }
    }
    return;
  }
  if (kind == TextKind::Small) {
    SetTextStyle(SmallFont, direction, 4);
    if (direction == VertDir) SetUserCharSize(2, 3, 1, 1);
  } else {
    SetTextStyle(DefaultFont, direction, 1);
  }
}

int16_t MenuTextOffset(int16_t driver) {
  if (driver == VGA) return -3;
  if (driver == EGA) return -2;
  return 1;
}

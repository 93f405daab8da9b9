// Where a text page sits: the box of pixels it changed, and the status bar's top.
#pragma once

#include <algorithm>

#include "core/graph.h"
#include "support/ui_screen.h"

namespace uitest {

struct Box {
  int X1, Y1, X2, Y2;
};

// The bounding box of the pixels that differ between two screens, above the
// status bar.
inline Box ChangedArea(const Snapshot& a, const Snapshot& b, int lastRow) {
  Box box{GetMaxX() + 1, GetMaxY() + 1, -1, -1};
  for (int y = 0; y <= lastRow; ++y) {
    for (int x = 0; x <= GetMaxX(); ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      box = {std::min(box.X1, x), std::min(box.Y1, y), std::max(box.X2, x), std::max(box.Y2, y)};
    }
  }
  return box;
}

inline int BandTop() { return GetMaxY() - TextHeight(" ") - 1; }

}  // namespace uitest

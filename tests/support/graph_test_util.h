// Helpers for the graphics tests: a started screen and pixel counts.
#pragma once

#include <functional>
#include <vector>

#include "core/graph.h"
#include "core/platform.h"
#include "support/headless_fixture.h"
#include "support/text_styles.h"

// A fresh platform bound for the scope, the highest mode of a driver started.
using Screen = kurvex_test::FakeScreen;

// A rectangle of the screen, both corners included.
struct Area {
  int Left = 0, Top = 0, Right = MaxScreenWidth - 1, Bottom = MaxScreenHeight - 1;
};

// Counts the pixels of an area (viewport must be the whole screen) for which test holds.
inline int CountPixels(const std::function<bool(int x, int y, int c)>& test, Area a = {}) {
  int n = 0;
  for (int y = a.Top; y <= a.Bottom && y <= GetMaxY(); ++y)
    for (int x = a.Left; x <= a.Right && x <= GetMaxX(); ++x)
      if (test(x, y, GetPixel(x, y))) ++n;
  return n;
}

inline int CountLit(Area a = {}) {
  return CountPixels([](int, int, int c) { return c != 0; }, a);
}

using kurvex_test::LargeTextStyle;
using kurvex_test::MenuTextOffsetFor;
using kurvex_test::SmallTextStyle;

// Helpers for the graphics tests: a started screen and pixel counts.
#pragma once

#include <functional>
#include <vector>

#include "platform/graph.h"
#include "platform/platform.h"
#include "support/text_styles.h"

// Starts the highest mode of a driver on a fresh platform bound for the scope.
struct Screen {
  Platform P;
  ScopedPlatform Bind{P};
  int Driver;
  explicit Screen(int driver = VGA) : Driver(driver) {
    int lo = 0, hi = 0;
    GetModeRange(driver, lo, hi);
    int mode = hi;
    InitGraph(Driver, mode, "");
  }
};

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

// Every pixel of the screen, row by row.
inline std::vector<int> Snapshot() {
  std::vector<int> all;
  for (int y = 0; y <= GetMaxY(); ++y)
    for (int x = 0; x <= GetMaxX(); ++x) all.push_back(GetPixel(x, y));
  return all;
}

// How many pixels differ from a snapshot.
inline int CountChanged(const std::vector<int>& before) {
  const std::vector<int> now = Snapshot();
  int n = 0;
  for (size_t i = 0; i < now.size() && i < before.size(); ++i) n += now[i] != before[i];
  return n;
}

inline int CountLit(Area a = {}) {
  return CountPixels([](int, int, int c) { return c != 0; }, a);
}

using kurvex_test::LargeTextStyle;
using kurvex_test::MenuTextOffsetFor;
using kurvex_test::SmallTextStyle;

// Comparing the screens two whole-program runs left.
#pragma once

#include "support/program_harness.h"

// Pixels that differ between the two screens; -1 when their sizes differ.
inline int ScreenDifferences(const ProgramRun& a, const ProgramRun& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  int n = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) n += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
  }
  return n;
}

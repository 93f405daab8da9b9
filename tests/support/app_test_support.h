// Helpers of the shell's tests: a scripted platform, the program's start-up and
// main loop run on it, a scratch directory, and pixel counts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "app/shell.h"
#include "core/graph.h"
#include "backends/headless/headless_backend.h"
#include "core/platform.h"
#include "core/graph_internal.h"
#include "pictures/png.h"
#include "support/headless_fixture.h"

// A platform driven by a headless script, bound for the helper's lifetime,
// with a session to run the shell in.
struct ScriptedShell {
  kurvex_test::HeadlessScreen Screen;
  Session Shell;
  HeadlessBackend* Io = nullptr;
  size_t Lines = 0;

  explicit ScriptedShell(std::string_view script)
      : Screen(script, kurvex_test::NoGraphics),
        Io(&Screen.backend()),
        Lines(kurvex_test::ScriptOrFail(script).Lines.size()) {}

  // Start-up up to and including the title page.
  bool Start(const std::vector<std::string>& args = {}) { return StartUp(Shell, args); }
  // Start-up and the main loop; the screen stays open so that its pixels can be read.
  void Run(const std::vector<std::string>& args = {}) {
    ASSERT_TRUE(Start(args));
    RunMainLoop(Shell);
  }
  MenuBar& Bar() { return *Shell.Bar; }
  // Script lines the program never came to.
  size_t LinesLeft() const { return Lines - Io->NextLine(); }
  ProgramSettings& Settings() { return Shell.Settings; }
};

// The index a colour is stored as: 0 or 1 on the two-colour screen.
inline int Stored(int colour) { return gfx::InkOf(gfx::State(), colour); }

// Colour indices of the rectangle, row by row, both corners included.
inline std::vector<int> RegionPixels(int x1, int y1, int x2, int y2) {
  std::vector<int> p;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) p.push_back(GetPixel(x, y));
  }
  return p;
}

// Pixels of colour c in the rectangle, both corners included.
inline int CountColour(int x1, int y1, int x2, int y2, int c) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += GetPixel(x, y) == Stored(c) ? 1 : 0;
  }
  return n;
}

// The visible page as the screen shows it (0x00RRGGBB).
inline std::vector<uint32_t> VisibleRGB() {
  std::vector<uint32_t> rgb;
  int width = 0, height = 0;
  EXPECT_TRUE(CaptureVisible(rgb, width, height));
  return rgb;
}

// The smallest rectangle holding every pixel where two pictures of the screen
// differ, rows top .. bottom only; Right < Left when they agree there.
struct Box {
  int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
  bool Empty() const { return Right < Left; }
};
inline Box Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width,
                       int top, int bottom) {
  Box box;
  if (a.size() != b.size()) return Box{0, 0, width - 1, bottom};
  for (int y = top; y <= bottom; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      if (a[i] == b[i]) continue;
      box.Left = std::min(box.Left, x);
      box.Right = std::max(box.Right, x);
      box.Top = std::min(box.Top, y);
      box.Bottom = std::max(box.Bottom, y);
    }
  }
  return box;
}

using kurvex_test::ReadShot;
using kurvex_test::ScratchDirectory;
using kurvex_test::VisiblePage;

// A headless screen for the plotting tests: a platform bound for the test's
// lifetime, started in one graphics mode, with keys and button presses that
// arrive after a chosen number of mouse readings. Every plotter reads the
// mouse once per sample (its cancel poll), so a reading count names a sample.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "core/graph.h"
#include "core/platform.h"
#include "plot/plot.h"
#include "support/fake_backend.h"
#include "support/headless_fixture.h"

namespace plottest {

using Event = kurvex_test::FakeEvent;
using kurvex_test::ButtonsAt;
using kurvex_test::KeyAt;

// The window most tests draw into: 600 x 400 pixels inside the VGA screen.
struct Window {
  int Left = 20, Top = 30, Right = 620, Bottom = 430;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

class PlotScreen {
 public:
  explicit PlotScreen(int driver = VGA) : screen_(driver) {}

  kurvex_test::FakeBackend& Io() { return screen_.io(); }
  void Script(std::initializer_list<Event> events) {
    for (const Event& e : events) Io().Events.push_back(e);
  }
  // Plots into the test window as the Graph command would.
  void Plot(std::string_view equation, uint8_t style, const AxisSettings& axis, int color = 14,
            double startAngle = 0, double endAngle = 6.283185307) {
    PlotEquation(axis, window_.Left, window_.Top, window_.Right, window_.Bottom, color, equation, style,
                 startAngle, endAngle);
  }
  Platform& Plat() { return screen_.platform(); }
  const Window& Win() const { return window_; }

  // A pixel of the visible page in screen coordinates, whatever the viewport.
  int ScreenPixel(int x, int y) const { return screen_.Pixel(x, y); }
  // A pixel of the window, in window coordinates.
  int At(int x, int y) const { return GetPixel(window_.Left + x, window_.Top + y); }
  bool Set(int x, int y) const { return At(x, y) != 0; }
  // Pixels of the window rectangle (inclusive, window coordinates) that are not 0.
  int CountSet(int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += Set(x, y);
    }
    return n;
  }
  int CountSetInWindow() const { return CountSet(0, 0, window_.Width(), window_.Height()); }
  int CountColour(int x1, int y1, int x2, int y2, int colour) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += At(x, y) == colour;
    }
    return n;
  }
  // Every pixel of the whole screen, row by row.
  std::vector<uint8_t> Screen() const { return kurvex_test::TakeScreen().Pixels; }

 private:
  kurvex_test::FakeScreen screen_;
  Window window_;
};

}  // namespace plottest

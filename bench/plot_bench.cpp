// Whole plots on the headless backend, as the Graph command draws them into
// the VGA graph window. Goal: a Y= plot of a 255-character equation and the
// default surface each take well under one 60 Hz frame (16 ms) of compute.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/layout.h"
#include "app/startup.h"
#include "core/graph.h"
#include "backends/headless/headless_backend.h"
#include "core/input.h"
#include "core/platform.h"
#include "plot/plot.h"
#include "waiting_backend.h"

namespace {

// A VGA screen in the standing text style, on a headless backend that only waits.
struct BenchScreen {
  Platform Machine;
  ScopedPlatform Bound{Machine};

  explicit BenchScreen(bool watched = false) {
    Machine.Io = WaitingBackend(watched);
    int16_t driver = VGA;
    StartGraphics(driver);
    SetTextStyleFor(VGA, HorizDir, TextKind::Large);
  }
};

// The longest equation, with as many X to substitute and functions to apply
// as 255 characters hold.
std::string LongEquation() {
  std::string e = "Y=X";
  while (e.size() + 9 <= 255) e += "+SIN(X)*X";
  while (e.size() < 255) e += "+X";
  return e.substr(0, 255);
}

void RunPlot(benchmark::State& state, const std::string& equation, const AxisSettings& axis,
             bool watched = false) {
  BenchScreen screen(watched);
  const int left = GraphLeft(), top = GraphTop(), bottom = GraphBottom();
  for (auto _ : state) {
    PlotEquation(axis, left, top, GetMaxX(), bottom, 14, equation, SmartConnect, 0, 6.283185307);
  }
  // A cancelled plot would measure nothing.
  if (QuitRequested()) state.SkipWithError("the script ended during the plots");
  state.SetLabel(std::to_string(equation.size()) + " characters");
}

void YOfXLongEquation(benchmark::State& state) { RunPlot(state, LongEquation(), AxisSettings{}); }

void YOfXShortEquation(benchmark::State& state) { RunPlot(state, "Y=SIN(X)*3", AxisSettings{}); }

AxisSettings ThreeD() {
  AxisSettings axis;
  axis.Is3D = true;
  return axis;
}

void DefaultSurface(benchmark::State& state) { RunPlot(state, "Z=SIN(X)*COS(Y)*3", ThreeD()); }

// The plots alone, drawn as on a screen a person watches (the window, the
// page); bench/command_bench.cpp times the whole Graph command around them.
void YOfXPageEquationWatched(benchmark::State& state) {
  RunPlot(state, "Y=SIN(X)*COS(2*X)+X^2/3", AxisSettings{}, true);
}

void DefaultSurfaceWatched(benchmark::State& state) { RunPlot(state, "Z=SIN(X)*COS(Y)*3", ThreeD(), true); }

void DefaultAxes(benchmark::State& state) {
  BenchScreen screen;
  const AxisSettings axis;
  for (auto _ : state) DrawAxes(axis, GraphLeft(), GraphTop(), GetMaxX(), GraphBottom(), 15, 15);
}

}  // namespace

BENCHMARK(YOfXLongEquation)->Unit(benchmark::kMillisecond);
BENCHMARK(YOfXShortEquation)->Unit(benchmark::kMillisecond);
BENCHMARK(DefaultSurface)->Unit(benchmark::kMillisecond);
BENCHMARK(YOfXPageEquationWatched)->Unit(benchmark::kMillisecond);
BENCHMARK(DefaultSurfaceWatched)->Unit(benchmark::kMillisecond);
BENCHMARK(DefaultAxes)->Unit(benchmark::kMillisecond);

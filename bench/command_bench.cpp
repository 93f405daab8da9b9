// The Graph command as Alt+G gives it, from the key to the finished picture
// ready for the window: the checks and status texts around the plot, the plot
// drawn for a person watching (progress lines and all), and the screen turned
// into the window's pixels. The browser page is timed over the same road
// (bench/web_bench.py), up to the canvas holding the finished picture.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/graph_command.h"
#include "app/session.h"
#include "app/shell.h"
#include "core/frame.h"
#include "core/graph.h"
#include "core/input.h"
#include "core/platform.h"
#include "waiting_backend.h"

namespace {

// The program started on VGA past its title page, on a headless backend drawn
// as for a person watching, which then only waits.
struct StartedProgram {
  Platform Machine;
  ScopedPlatform Bound{Machine};
  Session Shell;
  bool Started = false;

  StartedProgram() {
    Machine.Io = WaitingBackend(true, "key Enter\n");
    Started = StartUp(Shell, {"VGA"});
  }
};

void RunGraphCommand(benchmark::State& state, const std::string& equation, bool threeD) {
  StartedProgram program;
  if (!program.Started) {
    state.SkipWithError("the screen could not be started");
    return;
  }
  program.Shell.Settings.Equation = equation;
  program.Shell.Settings.Axis.Is3D = threeD ? 1 : 0;
  std::vector<uint32_t> window(640 * 480);
  for (auto _ : state) {
    GraphCommand(program.Shell.Settings, *program.Shell.Bar);
    FrameToRGB(VisibleFrame(), window.data());
    benchmark::DoNotOptimize(window.data());
  }
  if (QuitRequested()) state.SkipWithError("the script ended during the plots");
}

void YOfXPageEquationCommand(benchmark::State& state) { RunGraphCommand(state, "Y=SIN(X)*COS(2*X)+X^2/3", false); }

void DefaultSurfaceCommand(benchmark::State& state) { RunGraphCommand(state, "Z=SIN(X)*COS(Y)*3", true); }

}  // namespace

BENCHMARK(YOfXPageEquationCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(DefaultSurfaceCommand)->Unit(benchmark::kMillisecond);

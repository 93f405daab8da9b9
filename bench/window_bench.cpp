// Cost of one input poll on the real window backend while the program draws
// between polls, as a plot does once per sample. Runs on SDL's display-less
// video driver, so it measures our side: event intake, frame pacing, presents.
#include <benchmark/benchmark.h>

#if __has_include(<SDL.h>)
#include <cstdlib>
#include <string>

#include "core/graph.h"
#include "core/input.h"
#include "core/platform.h"
#include "backends/sdl/sdl_backend.h"

namespace {

void BM_PollWhileDrawing(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Platform p;
  std::string error;
  p.Io = CreateSdlBackend(ProgramWindowHost(), error);
  if (!p.Io) {
    state.SkipWithError(error.c_str());
    return;
  }
  ScopedPlatform bind(p);
  int driver = VGA, mode = 2;
  InitGraph(driver, mode, "");
  int i = 0;
  for (auto _ : state) {
    PutPixel(i % 640, (i / 640) % 480, i & 15);
    benchmark::DoNotOptimize(KeyWaiting());
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PollWhileDrawing);

}  // namespace
#endif

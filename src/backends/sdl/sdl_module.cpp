// The entry of the window module. The backend takes the program's host by
// value, so the module keeps no state of its own; the static library the tests
// use makes its backends with ProgramWindowHost() instead.
#include <cstdio>
#include <string>

#include "backends/sdl/sdl_backend.h"
#include "backends/window/window_module.h"

extern "C" __attribute__((visibility("default"))) Backend* KurvexCreateWindowBackend(
    const WindowHost* host, char* error, size_t errorSize) {
  if (host == nullptr || host->Version != WindowHostVersion) {
    std::snprintf(error, errorSize, "the window module does not fit this program");
    return nullptr;
  }
  std::string why;
  std::unique_ptr<Backend> backend = CreateSdlBackend(*host, why);
  if (!backend) std::snprintf(error, errorSize, "%s", why.c_str());
  return backend.release();
}

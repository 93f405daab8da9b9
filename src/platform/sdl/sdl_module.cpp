// The entry of the window module, and the platform calls the window backend
// makes, answered through the program's WindowHost. Built into the module only;
// the static library used by the tests links the real platform instead.
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/screenshot.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/window_module.h"

namespace {

// Set once, by the entry, before any backend exists.
const WindowHost* gHost = nullptr;

}  // namespace

bool HasPlatform() { return gHost != nullptr && gHost->HasPlatform(); }

ScreenInfo GetScreenInfo() {
  ScreenInfo info;
  gHost->GetScreenInfo(&info);
  return info;
}

uint64_t DrawSerial() { return gHost->DrawSerial(); }

void RenderVisibleRGB(uint32_t* out) { gHost->RenderVisibleRGB(out); }

std::string WriteNextScreenshot(const std::string& /*dir*/, std::string& error) {
  char name[256] = {};
  char why[512] = {};
  if (!gHost->WriteNextScreenshot(name, sizeof name, why, sizeof why)) {
    error = why;
    return {};
  }
  return name;
}

extern "C" __attribute__((visibility("default"))) Backend* KurvexCreateWindowBackend(
    const WindowHost* host, char* error, size_t errorSize) {
  if (host == nullptr || host->Version != WindowHostVersion) {
    std::snprintf(error, errorSize, "the window module does not fit this program");
    return nullptr;
  }
  gHost = host;
  std::string why;
  std::unique_ptr<Backend> backend = CreateSdlBackend(why);
  if (!backend) std::snprintf(error, errorSize, "%s", why.c_str());
  return backend.release();
}

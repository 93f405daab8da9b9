#include "core/platform.h"

#include <cstdlib>
#include <cstdio>

namespace {
// The only mutable global of the core: which Platform the free functions act
// on. (The window module keeps its host in the backend it made; its one global
// is the X error handler it replaced, which Xlib gives no other place.)
Platform* g_bound = nullptr;
}  // namespace

void BindPlatform(Platform* p) { g_bound = p; }

Platform& CurrentPlatform() {
  if (g_bound == nullptr) {
    // Calling the platform unbound is a programming error; fail loudly, not with UB.
    std::fputs("kurvex: platform call with no platform bound\n", stderr);
    std::abort();
  }
  return *g_bound;
}

bool HasPlatform() { return g_bound != nullptr; }

ScopedPlatform::ScopedPlatform(Platform& p) : previous_(HasPlatform() ? &CurrentPlatform() : nullptr) {
  BindPlatform(&p);
}

ScopedPlatform::~ScopedPlatform() { BindPlatform(previous_); }

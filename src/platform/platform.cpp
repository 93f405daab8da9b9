#include "platform/platform.h"

#include <cstdlib>
#include <cstdio>

namespace {
// The only mutable global of the program: which Platform the free functions act
// on. (The window module keeps none; its host lives in the backend it made.)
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

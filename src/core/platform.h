// The platform: everything the graphics layer, the keyboard, the mouse and the
// random generator keep between calls, in one struct a test can build afresh.
// The free functions of graph.h and input.h act on the bound Platform.
#pragma once

#include <cstdint>
#include <memory>

#include "core/backend.h"
#include "core/graph_state.h"

struct MouseState {
  int ShowCounter = -1;  // visible at 0; shows beyond that have no effect
  int MinX = 0, MaxX = 639;
  int MinY = 0, MaxY = 479;
  // The left press the last button read saw down (by its number), and the one
  // that has made a choice and reads as up until it is let go of.
  bool LeftSeen = false;
  uint32_t SeenPress = 0;
  bool LeftSpent = false;
  uint32_t SpentPress = 0;
};

struct RandomState {
  uint64_t Seed = 0x2545F4914F6CDD1DULL;  // fixed: every run draws the same sequence
};

struct Platform {
  GraphicsState Graphics;
  MouseState Mouse;
  RandomState Rng;
  std::unique_ptr<Backend> Io;
};

// Makes p the platform that every free function of graph.h and input.h acts
// on; nullptr unbinds. The caller keeps ownership.
void BindPlatform(Platform* p);
// The bound platform; binding one is a precondition of every platform call.
Platform& CurrentPlatform();
bool HasPlatform();

// Binds a platform for the lifetime of a scope, restoring the previous one.
class ScopedPlatform {
 public:
  explicit ScopedPlatform(Platform& p);
  ~ScopedPlatform();
  ScopedPlatform(const ScopedPlatform&) = delete;
  ScopedPlatform& operator=(const ScopedPlatform&) = delete;

 private:
  Platform* previous_;
};

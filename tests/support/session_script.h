// Seeded random sessions: a script for the headless backend that drives the
// whole program through menus, equations, numbers, plots, pages, the
// brainstorm, colour and hardware switches, mixed with random keys and mouse
// actions. The same seed always gives the same script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the session finds in the current directory when it starts.
enum class PaletteSetup { None, Valid, Short, Directory };

struct SessionPlan {
  uint64_t Seed = 0;
  std::vector<std::string> Adapter;  // the program's arguments: empty, a mode name, or garbage
  PaletteSetup Palette = PaletteSetup::None;
  std::string Script;
  int Actions = 0;
  bool Wild = false;  // mostly keys and mouse actions of no sense at all
  bool ClosesWithDefaults = false;  // ends at the bar with Default Settings, not with a confirmed exit
};

// The session of one seed. Unless it ends with a confirmed exit, it ends back
// at the menu bar with Default Settings when closeWithDefaults is set.
SessionPlan PlanSession(uint64_t seed, bool closeWithDefaults = true);

// A small deterministic generator (splitmix64), the same on every platform.
class SessionRandom {
 public:
  explicit SessionRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  // Uniform in 0 .. n-1; 0 when n is 0.
  int Below(int n);
  // Uniform in lo .. hi, both included.
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  // True with the chance percent / 100.
  bool Percent(int percent) { return Below(100) < percent; }
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }

 private:
  uint64_t state_;
};

// Runs one planned session of the whole program on the headless backend,
// in-process, under a wall-clock watchdog, and judges what it left.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/session_script.h"

struct SessionLimits {
  int WallSeconds = 60;             // the watchdog aborts the test binary after this
  uint64_t AfterQuitMs = 1000;      // virtual time the program may take to end once told to
  uint64_t AfterQuitPumps = 20000;  // input polls and pauses it may make meanwhile
};

struct SessionOutcome {
  int ExitCode = -1;
  std::vector<std::string> Problems;  // empty when the session was sound
  // What the session reached, for judging the generator.
  bool EquationSet = false;
  bool Graphed = false;          // the next curve's colour moved on
  bool Sounded = false;          // the speaker played: the brainstorm ran
  bool DriverSwitched = false;
  bool AxisChanged = false;
  bool ScriptUsedUp = false;     // the program did not leave before its script ended
  bool Probed = false;           // its closing Default Settings was compared with a fresh run's
  uint64_t VirtualMs = 0;
  std::vector<uint8_t> FinalScreen;
};

// The screen after Default Settings in a fresh run of the program, by driver
// and the eight colours of a palette file: what a session's closing Default
// Settings must leave. Filled as sessions need them.
struct ReferenceRun {
  std::vector<uint8_t> Screen;
  int CursorShowCounter = 0;  // the mouse cursor's hide and show count as the run left it
};
struct ReferenceScreens {
  std::map<std::pair<int, std::array<uint8_t, 8>>, ReferenceRun> Screens;
};

// The limits, with KURVEX_SESSION_SECONDS taken for the wall clock when set.
SessionLimits LimitsFromEnvironment();
// Prepares the current directory as the plan says, runs the program and judges the run.
SessionOutcome RunSession(const SessionPlan& plan, const SessionLimits& limits, ReferenceScreens& references);
// Writes the plan's script where a person can replay it; returns the path, or "" on failure.
std::string SaveScript(const SessionPlan& plan);

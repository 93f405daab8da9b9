// Runs the whole program in-process on the headless backend, and keeps what it
// left behind (the screen, the settings, the speaker log) for the test to read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "backends/headless/headless_backend.h"
#include "core/platform.h"

struct ProgramRun {
  int ExitCode = -1;
  std::string ScriptError;             // set when the script did not parse; the program did not run
  std::unique_ptr<Platform> Machine;   // kept alive after the run
  std::unique_ptr<Session> Shell;      // settings and menu tree as the run left them
  HeadlessBackend* Headless = nullptr;  // owned by Machine: tone log, virtual time, shots

  // Colour index of a screen pixel as the run left it: the visible page when the
  // script ran out, else the framebuffer if the shell kept it; -1 outside.
  int Pixel(int x, int y) const;
  int Width() const;
  int Height() const;
  // How many pixels of the rectangle (corners included) have the colour.
  int CountColor(int left, int top, int right, int bottom, int color) const;
  // Writes the final screen as PNG for a person to look at; false with a message on failure.
  bool WriteScreen(const std::string& path, std::string& error) const;
};

// Parses the script (a bad one fails the current test), runs the program with
// the adapter arguments (or the script's own adapter and palette files, as the
// program takes them), and returns everything it left.
ProgramRun RunProgram(std::string script, std::vector<std::string> adapterArgs = {"VGA"});

// Pixels that differ between the screens two runs left; -1 when their sizes differ.
int ScreenDifferences(const ProgramRun& a, const ProgramRun& b);

// For a failing test: writes the final screen to <test name>.png in the
// temporary directory and returns a line saying where.
std::string SaveScreenForFailure(const ProgramRun& run);

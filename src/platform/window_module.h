// The window backend lives in a module of its own (kurvex-window.so), loaded
// only when a window is opened, so a headless run never loads SDL and the
// libraries it brings. The module and the program share no symbols and no C++
// runtime: the program hands the module the few platform calls it needs as
// plain function pointers, and gets back a Backend whose every method is
// plain data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/graph.h"

struct WindowHost {
  int Version = 0;
  bool (*HasPlatform)() = nullptr;
  void (*GetScreenInfo)(ScreenInfo* out) = nullptr;
  uint64_t (*DrawSerial)() = nullptr;
  void (*RenderVisibleRGB)(uint32_t* out) = nullptr;
  // Writes the next kurvex-NNNN.png of the current directory: its name, or
  // false and the reason.
  bool (*WriteNextScreenshot)(char* name, size_t nameSize, char* error, size_t errorSize) = nullptr;
};

constexpr int WindowHostVersion = 1;
constexpr const char* WindowModuleFile = "kurvex-window.so";
constexpr const char* WindowModuleEntry = "KurvexCreateWindowBackend";
// The module's entry: a new window backend, or null with the reason in error.
using WindowModuleEntryFn = Backend* (*)(const WindowHost* host, char* error, size_t errorSize);

// Loads the window module from beside the program, or from lib/kurvex beside
// its bin directory, and opens the window; null with error set.
std::unique_ptr<Backend> LoadWindowBackend(std::string& error);

// The window backend lives in a module of its own (kurvex-window.so), loaded
// only when a window is opened, so a headless run never loads SDL and the
// libraries it brings. The module and the program share no symbols and no C++
// runtime: the core hands the backend its frames (Backend::Present), and the
// one thing the module cannot do itself, writing a picture, it asks of the
// program through the WindowHost it was made with. A recorded session's file
// and the key log are opened by the program and handed over as descriptors.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "core/backend.h"
#include "core/frame.h"

struct WindowHost {
  int Version = 0;
  // Writes the frame as the next kurvex-NNNN.png of the current directory:
  // true and its name, or false and the reason.
  bool (*WriteScreenshot)(const Frame* frame, char* name, size_t nameSize, char* error, size_t errorSize) = nullptr;
  // Open for writing, after the head the program wrote: the window records
  // the session into it (recorder.h) until it closes; -1 for no record. It
  // stays the program's to close, after the backend is gone.
  int RecordFd = -1;
  // Told once when the record cannot go on (RecordTrouble, recorder.h).
  void (*RecordFailed)(void* context, const char* why) = nullptr;
  void* RecordContext = nullptr;
  // Open for appending (KURVEX_KEYLOG): every key the window delivers is
  // written to it as PC codes; -1 for none. The program's to close.
  int KeyLogFd = -1;
};

// What the program hands the window beside the picture service.
struct WindowFiles {
  int RecordFd = -1;
  void (*RecordFailed)(void* context, const char* why) = nullptr;
  void* RecordContext = nullptr;
  int KeyLogFd = -1;
};

constexpr int WindowHostVersion = 5;  // also the layout of Backend the module implements
constexpr const char* WindowModuleFile = "kurvex-window.so";
constexpr const char* WindowModuleEntry = "KurvexCreateWindowBackend";
// The module's entry: a new window backend, or null with the reason in error.
using WindowModuleEntryFn = Backend* (*)(const WindowHost* host, char* error, size_t errorSize);

// The program's side of the module's host, with the files given.
WindowHost ProgramWindowHost(const WindowFiles& files = {});
// Loads the window module from beside the program, or from lib/kurvex beside
// its bin directory, and opens the window; null with error set.
std::unique_ptr<Backend> LoadWindowBackend(std::string& error, const WindowFiles& files = {});

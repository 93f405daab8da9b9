// Helpers of the shell's tests: a scripted platform, the program's start-up and
// main loop run on it, a scratch directory, and pixel counts.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "app/shell.h"
#include "platform/graph.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"

// A platform driven by a headless script, bound for the helper's lifetime,
// with a session to run the shell in.
struct ScriptedShell {
  Platform Screen;
  Session Shell;
  HeadlessBackend* Io = nullptr;
  std::unique_ptr<ScopedPlatform> Bound;

  explicit ScriptedShell(std::string_view script) {
    HeadlessScript parsed;
    std::string error;
    EXPECT_TRUE(ParseHeadlessScript(script, parsed, error)) << error;
    auto backend = std::make_unique<HeadlessBackend>(std::move(parsed));
    Io = backend.get();
    Screen.Io = std::move(backend);
    Bound = std::make_unique<ScopedPlatform>(Screen);
  }

  // Start-up up to and including the title page.
  bool Start(const std::vector<std::string>& args = {}) { return StartUp(Shell, args); }
  // Start-up and the main loop; the screen stays open so that its pixels can be read.
  void Run(const std::vector<std::string>& args = {}) {
    ASSERT_TRUE(Start(args));
    RunMainLoop(Shell);
  }
  MenuBar& Bar() { return *Shell.Bar; }
  ProgramSettings& Settings() { return Shell.Settings; }
};

// The visible page's colour indices.
inline std::vector<uint8_t> VisiblePixels() { return CurrentPlatform().Graphics.Pages.at(0); }

// Pixels of colour c in the rectangle, both corners included.
inline int CountColour(int x1, int y1, int x2, int y2, int c) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += GetPixel(x, y) == c ? 1 : 0;
  }
  return n;
}

// Runs a test in a fresh empty directory as the current one, and cleans up after.
class ScratchDirectory {
 public:
  ScratchDirectory() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kurvex-app-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    EXPECT_FALSE(path_.empty());
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::string path_;
};

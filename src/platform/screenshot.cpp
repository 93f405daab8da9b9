/*
 * Saves the visible screen as a PNG under the first free number in a directory. The picture is
 * rendered once into memory, before the search for a name, so it does not change while numbers are
 * tried. Success returns the bare file name without the directory; failure returns an empty string
 * and leaves the reason in error.
 */
#include "platform/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/graph.h"
#include "platform/platform.h"
#include "platform/png.h"

std::string ScreenshotName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "kurvex-%04d.png", number);
  return name;
}

std::string WriteNextScreenshot(const std::string& dir, std::string& error) {
  error.clear();
  if (!HasPlatform()) {
    error = "no screen to write";
    return "";
  }
  const ScreenInfo info = GetScreenInfo();
  if (!info.Started || info.Width <= 0 || info.Height <= 0) {
    error = "no screen to write";
    return "";
  }
  std::vector<uint32_t> rgb(static_cast<size_t>(info.Width) * static_cast<size_t>(info.Height));
  RenderVisibleRGB(rgb.data());
  const std::filesystem::path base = dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir);
  for (int n = 1; n <= LastScreenshotNumber; ++n) {
    const std::string name = ScreenshotName(n);
    const std::string path = (base / name).string();
    // The name is taken by creating the file, so two windows never write the
    // same one; the picture then replaces it whole.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      // Only a taken name moves on to the next number; another error, such as a missing directory,
      // ends the search.
      if (errno == EEXIST) continue;
      error = "cannot write " + path + ": " + std::strerror(errno);
      return "";
    }
    ::close(fd);
    if (!WritePng(path, rgb.data(), info.Width, info.Height, error)) {
      // Gives the reserved name back, so a failed write does not use up a number.
      std::remove(path.c_str());
      return "";
    }
    return name;
  }
  error = "every name from " + ScreenshotName(1) + " to " + ScreenshotName(LastScreenshotNumber) + " is taken";
  return "";
}

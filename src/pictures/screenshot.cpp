#include "pictures/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "files/escape.h"
#include "core/graph.h"
#include "core/platform.h"
#include "pictures/png.h"

bool FrameRGB(const Frame& frame, std::vector<uint32_t>& rgb) {
  if (!HasPicture(frame)) return false;
  rgb.assign(static_cast<size_t>(frame.Width) * static_cast<size_t>(frame.Height), 0);
  FrameToRGB(frame, rgb.data());
  return true;
}

bool CaptureVisible(std::vector<uint32_t>& rgb, int& width, int& height) {
  if (!HasPlatform()) return false;
  const Frame frame = VisibleFrame();
  if (!FrameRGB(frame, rgb)) return false;
  width = frame.Width;
  height = frame.Height;
  return true;
}

std::string ScreenshotName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "kurvex-%04d.png", number);
  return name;
}

std::string WriteNextScreenshot(const Frame& frame, const std::string& dir, std::string& error) {
  error.clear();
  std::vector<uint32_t> rgb;
  if (!FrameRGB(frame, rgb)) {
    error = "no screen to write";
    return "";
  }
  const std::filesystem::path base = dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir);
  for (int n = 1; n <= LastScreenshotNumber; ++n) {
    const std::string name = ScreenshotName(n);
    const std::string path = (base / name).string();
    // The name is taken by creating the file, so two windows never write the
    // same one; the picture then replaces it whole and keeps the mode the
    // umask gave it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = "cannot write " + EscapedInput(path) + ": " + std::strerror(errno);
      return "";
    }
    ::close(fd);
    if (!WritePng(path, rgb.data(), frame.Width, frame.Height, error)) {
      std::remove(path.c_str());
      return "";
    }
    return name;
  }
  error = "every name from " + ScreenshotName(1) + " to " + ScreenshotName(LastScreenshotNumber) + " is taken";
  return "";
}

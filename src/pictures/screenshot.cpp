#include "pictures/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numeric>
#include <vector>

#include "core/graph.h"
#include "core/platform.h"
#include "files/escape.h"
#include "pictures/png.h"

namespace {

// Clamped: a caller's shape never makes a picture larger than the encoder takes.
int ScaleOf(const PictureShape& shape) { return std::clamp(shape.Scale, 1, MaxPictureScale); }

bool Plain(const PictureShape& shape) { return ScaleOf(shape) == 1 && !shape.FourByThree; }

// The picture's pixels from the screen's: each column repeated scale times,
// output row r showing screen row r * height / outHeight, so that every row is
// repeated the same number of times, or one more, spread over the picture.
template <typename T>
void Shaped(const T* in, int width, int height, int scale, int outHeight, std::vector<T>& out) {
  const size_t outWidth = size_t(width) * size_t(scale);
  out.resize(outWidth * size_t(outHeight));
  long long previous = -1;
  for (int r = 0; r < outHeight; ++r) {
    const long long source = (long long)r * height / outHeight;
    T* row = out.data() + size_t(r) * outWidth;
    if (source == previous) {
      std::copy(row - outWidth, row, row);
      continue;
    }
    const T* from = in + size_t(source) * size_t(width);
    for (int x = 0; x < width; ++x) std::fill(row + size_t(x) * size_t(scale), row + size_t(x + 1) * size_t(scale), from[x]);
    previous = source;
  }
}

}  // namespace

void PictureSize(int width, int height, const PictureShape& shape, int& outWidth, int& outHeight) {
  const int scale = ScaleOf(shape);
  outWidth = width * scale;
  outHeight = (shape.FourByThree ? width * 3 / 4 : height) * scale;
}

PixelAspect PictureAspect(int width, int height, const PictureShape& shape) {
  if (shape.FourByThree || width <= 0 || height <= 0) return {};
  // Shown 4 units wide and 3 high: width / 4 pixels a unit across, height / 3 down.
  const uint32_t across = 3u * uint32_t(width), down = 4u * uint32_t(height);
  if (across == down) return {};
  const uint32_t common = std::gcd(across, down);
  return {across / common, down / common};
}

bool FrameRGB(const Frame& frame, std::vector<uint32_t>& rgb) {
  if (!HasPicture(frame)) return false;
  rgb.assign(static_cast<size_t>(frame.Width) * static_cast<size_t>(frame.Height), 0);
  FrameToRGB(frame, rgb.data());
  return true;
}

bool VisibleScreen(Frame& frame) {
  if (!HasPlatform()) return false;
  frame = VisibleFrame();
  return HasPicture(frame);
}

bool CaptureVisible(std::vector<uint32_t>& rgb, int& width, int& height) {
  Frame frame;
  if (!VisibleScreen(frame) || !FrameRGB(frame, rgb)) return false;
  width = frame.Width;
  height = frame.Height;
  return true;
}

bool EncodeScreenPicture(const Frame& frame, const PictureShape& shape, std::vector<uint8_t>& file,
                         std::string& error) {
  if (!HasPicture(frame)) {
    error = "no screen to write";
    return false;
  }
  int width = 0, height = 0;
  PictureSize(frame.Width, frame.Height, shape, width, height);
  const PixelAspect aspect = PictureAspect(frame.Width, frame.Height, shape);
  // The screen's own indices and colours: no pixel is looked up, and the
  // rows are packed and checked for indices above 15 in one pass.
  std::vector<uint8_t> shaped;
  const uint8_t* indices = frame.Indices;
  if (!Plain(shape)) {
    Shaped(frame.Indices, frame.Width, frame.Height, ScaleOf(shape), height, shaped);
    indices = shaped.data();
  }
  std::unique_ptr<uint8_t[]> rows;
  if (PackRows(indices, width, height, rows)) {
    error.clear();
    if (EncodePackedPng(rows.get(), width, height, frame.Colours, 16, file, aspect)) return true;
    return EncodePngIndexed(indices, width, height, frame.Colours, 16, aspect, file, error);  // a small picture
  }
  std::vector<uint32_t> rgb;
  FrameRGB(frame, rgb);
  if (Plain(shape)) return EncodePng(rgb.data(), width, height, aspect, file, error);
  std::vector<uint32_t> shapedRgb;
  Shaped(rgb.data(), frame.Width, frame.Height, ScaleOf(shape), height, shapedRgb);
  return EncodePng(shapedRgb.data(), width, height, aspect, file, error);
}

bool WriteScreenPicture(const std::string& path, const Frame& frame, const PictureShape& shape, std::string& error,
                        SpecialTargets targets) {
  std::vector<uint8_t> file;
  if (!EncodeScreenPicture(frame, shape, file, error)) {
    error = "cannot write " + EscapedInput(path) + ": " + error;
    return false;
  }
  return WritePngFile(path, file, error, targets);
}

std::string ScreenshotName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "kurvex-%04d.png", number);
  return name;
}

std::string WriteNextScreenshot(const Frame& frame, const std::string& dir, std::string& error) {
  error.clear();
  std::vector<uint8_t> file;
  if (!EncodeScreenPicture(frame, PictureShape{}, file, error)) return "";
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
    if (!WritePngFile(path, file, error)) {
      std::remove(path.c_str());
      return "";
    }
    return name;
  }
  error = "every name from " + ScreenshotName(1) + " to " + ScreenshotName(LastScreenshotNumber) + " is taken";
  return "";
}

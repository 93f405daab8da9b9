// The screens every test binary builds on: a fresh platform bound for a
// test, on the headless backend running a script or on the fake backend, a
// screen mode, and helpers that read pixels and pictures back; scratch
// directories. Header-only; needs nothing beyond kurvex_headless and GoogleTest.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/graph.h"
#include "backends/headless/headless_backend.h"
#include "core/platform.h"
#include "pictures/png.h"
#include "support/png_reader.h"
#include "pictures/screenshot.h"
#include "support/fake_backend.h"

namespace kurvex_test {

// Both corners included, screen coordinates.
struct Rect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct Point {
  int X = 0, Y = 0;
};

// Pass as the driver to build the platform without starting the graphics screen.
constexpr int NoGraphics = -1;

// A whole page of colour indices, row by row.
struct PageSnapshot {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Pixels;
};

// A fresh, empty directory for the running test, apart from every other process's.
inline std::filesystem::path ScratchDir() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  const std::string test = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "none";
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kurvex-tests-" + std::to_string(::getpid())) / test;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  return dir;
}

// Parses a script, failing the current test on a bad line.
inline HeadlessScript ScriptOrFail(std::string_view text) {
  HeadlessScript script;
  std::string error;
  if (!ParseHeadlessScript(text, script, error)) ADD_FAILURE() << "bad headless script: " << error;
  return script;
}

// Starts driver (VGA, EGA, CGA) in its highest mode on the bound platform,
// failing the test when it is refused; returns the driver as started.
inline int StartHighestMode(int driver) {
  int lo = 0, hi = 0;
  GetModeRange(driver, lo, hi);
  int d = driver;
  InitGraph(d, hi, "");
  EXPECT_GE(d, 0) << "InitGraph refused driver " << driver;
  return d;
}

// A fresh Platform on the given backend, bound for the object's lifetime (the
// previous binding is restored after), its screen started in the driver's
// highest mode unless the driver is NoGraphics; and helpers that read its
// pages back.
class BoundScreen {
 public:
  BoundScreen(std::unique_ptr<Backend> io, int driver) {
    platform_->Io = std::move(io);
    if (driver != NoGraphics) Start(driver);
  }
  BoundScreen(const BoundScreen&) = delete;
  BoundScreen& operator=(const BoundScreen&) = delete;

  // Starts (or restarts) the screen in the highest mode of driver.
  void Start(int driver) { driver_ = StartHighestMode(driver); }

  Platform& platform() { return *platform_; }
  const Platform& platform() const { return *platform_; }
  // The driver last started; NoGraphics before.
  int Driver() const { return driver_; }
  int Width() const { return platform_->Graphics.Width; }
  int Height() const { return platform_->Graphics.Height; }

  // Colour index of a pixel of a page (screen coordinates, whatever the
  // viewport); -1 outside the screen.
  int Pixel(int x, int y, int page = 0) const {
    const GraphicsState& g = platform_->Graphics;
    if (page < 0 || page >= static_cast<int>(g.Pages.size()) || x < 0 || y < 0 || x >= g.Width || y >= g.Height)
      return -1;
    return g.Pages[static_cast<size_t>(page)][static_cast<size_t>(y) * static_cast<size_t>(g.Width) + static_cast<size_t>(x)];
  }

  // How many pixels of the rectangle have the colour.
  int CountColor(Rect r, int color, int page = 0) const {
    int n = 0;
    for (int y = r.Top; y <= r.Bottom; ++y)
      for (int x = r.Left; x <= r.Right; ++x) n += Pixel(x, y, page) == color ? 1 : 0;
    return n;
  }

  // True when every pixel of the rectangle has the colour.
  bool AllColor(Rect r, int color, int page = 0) const {
    return CountColor(r, color, page) == (r.Right - r.Left + 1) * (r.Bottom - r.Top + 1);
  }

  PageSnapshot Snapshot(int page = 0) const {
    const GraphicsState& g = platform_->Graphics;
    PageSnapshot s{g.Width, g.Height, {}};
    if (page >= 0 && page < static_cast<int>(g.Pages.size())) {
      const PageBuffer& from = g.Pages[static_cast<size_t>(page)];
      s.Pixels.assign(from.data(), from.data() + from.size());
    }
    return s;
  }

  // The first pixel inside r where the page differs from the snapshot; none when equal.
  std::optional<Point> FirstDifference(const PageSnapshot& before, Rect r, int page = 0) const {
    for (int y = r.Top; y <= r.Bottom; ++y)
      for (int x = r.Left; x <= r.Right; ++x)
        if (Pixel(x, y, page) != SnapshotPixel(before, x, y)) return Point{x, y};
    return std::nullopt;
  }

  // The first pixel where two rectangles of the same size differ; none when equal.
  std::optional<Point> FirstDifference(Rect a, Point bOrigin, int page = 0) const {
    for (int y = a.Top; y <= a.Bottom; ++y)
      for (int x = a.Left; x <= a.Right; ++x)
        if (Pixel(x, y, page) != Pixel(bOrigin.X + x - a.Left, bOrigin.Y + y - a.Top, page)) return Point{x, y};
    return std::nullopt;
  }

  std::optional<Point> FirstDifference(const PageSnapshot& before, int page = 0) const {
    return FirstDifference(before, Rect{0, 0, Width() - 1, Height() - 1}, page);
  }

  static int SnapshotPixel(const PageSnapshot& s, int x, int y) {
    if (x < 0 || y < 0 || x >= s.Width || y >= s.Height || s.Pixels.empty()) return -1;
    return s.Pixels[static_cast<size_t>(y) * static_cast<size_t>(s.Width) + static_cast<size_t>(x)];
  }

 private:
  std::unique_ptr<Platform> platform_ = std::make_unique<Platform>();
  ScopedPlatform bound_{*platform_};
  int driver_ = NoGraphics;
};

// A bound screen on the headless backend running `script`.
class HeadlessScreen : public BoundScreen {
 public:
  explicit HeadlessScreen(std::string_view script = "", int driver = VGA)
      : BoundScreen(std::make_unique<HeadlessBackend>(ScriptOrFail(script)), driver) {}
  HeadlessBackend& backend() { return static_cast<HeadlessBackend&>(*platform().Io); }
};

// A bound screen on the fake backend, for what a script cannot say.
class FakeScreen : public BoundScreen {
 public:
  explicit FakeScreen(int driver = VGA) : BoundScreen(std::make_unique<FakeBackend>(), driver) {}
  FakeBackend& io() { return static_cast<FakeBackend&>(*platform().Io); }
};

// A copy of the visible page of the bound platform, row by row.
inline std::vector<uint8_t> VisiblePage() {
  const PageBuffer& page = CurrentPlatform().Graphics.Pages.at(0);
  return std::vector<uint8_t>(page.data(), page.data() + page.size());
}

// The pixels of a rectangle of the active page, in viewport coordinates as
// GetPixel reads them, row by row, both corners included.
struct Snapshot {
  int X1 = 0, Y1 = 0, X2 = -1, Y2 = -1;
  std::vector<uint8_t> Pixels;
  int At(int x, int y) const { return Pixels[static_cast<size_t>((y - Y1) * (X2 - X1 + 1) + (x - X1))]; }
};
inline Snapshot Take(int x1, int y1, int x2, int y2) {
  Snapshot s{x1, y1, x2, y2, {}};
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) s.Pixels.push_back(static_cast<uint8_t>(GetPixel(x, y)));
  return s;
}
inline Snapshot TakeScreen() { return Take(0, 0, GetMaxX(), GetMaxY()); }

// Pixels where two pictures of the same size differ; -1 when their sizes differ.
inline int CountDifferences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
  return n;
}
inline int CountDifferences(const Snapshot& a, const Snapshot& b) { return CountDifferences(a.Pixels, b.Pixels); }

// A PNG read back as 0x00RRGGBB pixels; a file that cannot be read fails the test.
struct Picture {
  std::vector<uint32_t> Rgb;
  int Width = 0, Height = 0;
  uint32_t At(int x, int y) const { return Rgb[static_cast<size_t>(y) * static_cast<size_t>(Width) + x]; }
};
inline Picture ReadPicture(const std::filesystem::path& path) {
  Picture p;
  std::string error;
  if (!ReadPng(path.string(), p.Rgb, p.Width, p.Height, error)) ADD_FAILURE() << path << ": " << error;
  return p;
}
// The pixels alone, of a screenshot a script wrote.
inline std::vector<uint32_t> ReadShot(const std::string& path) { return ReadPicture(path).Rgb; }

// Runs a test with a fresh empty directory as the current one, and removes it after.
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

// Compares an RGB picture with the stored one at referencePath. A missing
// reference is written and the test fails so that a person looks at it; on a
// mismatch NAME-actual.png is written beside the reference and the first
// differing pixel is named.
inline testing::AssertionResult MatchesPicture(const std::string& referencePath, const std::vector<uint32_t>& rgb,
                                               int width, int height) {
  namespace fs = std::filesystem;
  std::string error;
  if (!fs::exists(referencePath)) {
    std::error_code ec;
    fs::create_directories(fs::path(referencePath).parent_path(), ec);
    if (!WritePng(referencePath, rgb.data(), width, height, error))
      return testing::AssertionFailure() << "no reference " << referencePath << ", and writing one failed: " << error;
    return testing::AssertionFailure() << "no reference picture: wrote " << referencePath
                                       << "; look at it and keep it if it is right";
  }
  std::vector<uint32_t> expected;
  int w = 0, h = 0;
  if (!ReadPng(referencePath, expected, w, h, error)) return testing::AssertionFailure() << error;
  const fs::path ref(referencePath);
  const std::string actualPath = (ref.parent_path() / (ref.stem().string() + "-actual.png")).string();
  auto writeActual = [&]() {
    std::string e;
    return WritePng(actualPath, rgb.data(), width, height, e) ? "wrote " + actualPath : "could not write " + e;
  };
  if (w != width || h != height) {
    return testing::AssertionFailure() << "picture is " << width << "x" << height << ", reference " << w << "x" << h
                                       << "; " << writeActual();
  }
  for (size_t i = 0; i < rgb.size(); ++i) {
    if (rgb[i] != expected[i]) {
      char colours[64];
      std::snprintf(colours, sizeof colours, "#%06X, reference #%06X", static_cast<unsigned>(rgb[i]),
                    static_cast<unsigned>(expected[i]));
      return testing::AssertionFailure() << "first difference at (" << i % static_cast<size_t>(width) << ", "
                                         << i / static_cast<size_t>(width) << "): " << colours << "; "
                                         << writeActual();
    }
  }
  std::error_code ec;
  fs::remove(actualPath, ec);  // an old mismatch no longer applies
  return testing::AssertionSuccess();
}

// The visible page of the bound platform compared with a stored picture.
inline testing::AssertionResult ScreenMatchesPicture(const std::string& referencePath) {
  std::vector<uint32_t> rgb;
  int width = 0, height = 0;
  if (!CaptureVisible(rgb, width, height)) return testing::AssertionFailure() << "no screen to compare";
  return MatchesPicture(referencePath, rgb, width, height);
}

}  // namespace kurvex_test

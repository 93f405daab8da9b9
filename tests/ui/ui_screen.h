// A headless screen for the toolkit's tests: a platform bound for the test's
// lifetime, started in one graphics mode with the standing large text style,
// and a menu bar to draw with. Input comes from a script of the headless
// backend, or, where a test must look at the screen in the middle of an
// operation, from a list of steps that can run code as a key is handed out.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/graph.h"
#include "platform/platform.h"
#include "support/headless_fixture.h"
#include "support/text_styles.h"
#include "ui/menu.h"

namespace uitest {

// One key of a step script, with code to run just before it is handed out
// (the screen then shows what the previous key left).
struct Step {
  int Key = 0;
  std::function<void()> Before;
};
inline Step K(int c, std::function<void()> before = {}) { return {c, std::move(before)}; }

// Hands out the keys in order; once they are used up the platform reports
// that it should quit, so every wait ends. The mouse stays still and up.
class ScriptedIo : public Backend {
 public:
  std::deque<Step> Script;
  uint64_t Time = 0;

  void Present(const Frame&) override {}
  void Pump() override { ++Time; }
  bool KeyAvailable() override { return !Script.empty(); }
  int NextKey() override {
    Step step = std::move(Script.front());
    Script.pop_front();
    if (step.Before) step.Before();
    return step.Key;
  }
  MouseReading ReadMouse() override { return {}; }
  void WarpMouse(int, int) override {}
  void SetCursorVisible(bool) override {}
  void Tone(int) override {}
  void ToneOff() override {}
  void Pause(int ms) override { Time += static_cast<uint64_t>(ms); }
  uint64_t NowMs() override { return Time; }
  bool QuitRequested() override { return Script.empty(); }
};

struct Mode {
  const char* Name;
  int Driver;
};
inline const Mode AllModes[] = {{"VGA", VGA}, {"EGA", EGA}, {"CGA", CGA}};


// Colours that tell every part of a marked text apart (two-colour CGA gets 1 and 0).
inline MenuPalette TestPalette(int driver) {
  MenuPalette p;
  if (driver == CGA) {
    p.MenuBackground = 1;
    p.MenuText = 0;
    p.MenuHighlight = 0;
    p.MenuHighlight2 = 0;
  } else {
    p.MenuBackground = 7;
    p.MenuText = 8;
    p.MenuHighlight = 4;
    p.MenuHighlight2 = 1;
  }
  return p;
}

class Screen {
 public:
  // Input from Script steps.
  explicit Screen(int driver) : bound_(platform_), driver_(driver) {
    auto io = std::make_unique<ScriptedIo>();
    io_ = io.get();
    platform_.Io = std::move(io);
    Start();
  }
  // Input from a headless script ("type x", "key Enter", "press left", ...).
  Screen(int driver, std::string_view script) : bound_(platform_), driver_(driver) {
    auto io = std::make_unique<HeadlessBackend>(kurvex_test::ScriptOrFail(script));
    headless_ = io.get();
    platform_.Io = std::move(io);
    Start();
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  ScriptedIo& Io() { return *io_; }
  HeadlessBackend& Headless() { return *headless_; }
  MenuBar& Bar() { return *bar_; }
  MenuTree& Tree() { return tree_; }
  int Driver() const { return driver_; }
  void Script(std::vector<Step> steps) {
    for (Step& s : steps) io_->Script.push_back(std::move(s));
  }

 private:
  void Start() {
    int d = driver_;
    int mode = 0;
    int lo = 0;
    GetModeRange(d, lo, mode);
    InitGraph(d, mode, "");
    ASSERT_GE(d, 0);
    kurvex_test::LargeTextStyle(driver_, HorizDir);
    bar_ = NewMenuBar(tree_, TestPalette(driver_), kurvex_test::MenuTextOffsetFor(driver_), 17, nullptr);
  }

  Platform platform_;
  ScopedPlatform bound_;
  int driver_;
  ScriptedIo* io_ = nullptr;
  HeadlessBackend* headless_ = nullptr;
  MenuTree tree_;
  MenuBar* bar_ = nullptr;
};

// The pixels of a rectangle of the active page, row by row.
struct Snapshot {
  int X1 = 0, Y1 = 0, X2 = -1, Y2 = -1;
  std::vector<uint8_t> Pixels;
  int At(int x, int y) const {
    return Pixels[static_cast<size_t>((y - Y1) * (X2 - X1 + 1) + (x - X1))];
  }
};
inline Snapshot Take(int x1, int y1, int x2, int y2) {
  Snapshot s{x1, y1, x2, y2, {}};
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) s.Pixels.push_back(static_cast<uint8_t>(GetPixel(x, y)));
  }
  return s;
}
inline Snapshot TakeScreen() { return Take(0, 0, GetMaxX(), GetMaxY()); }

// Fills a rectangle with a pattern no drawing of the toolkit makes.
inline void FillPattern(int x1, int y1, int x2, int y2) {
  const int colors = GetMaxColor() + 1;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) PutPixel(x, y, (x * 7 + y * 3 + (x / 5)) % colors);
  }
}

// Pixels where two snapshots of the same rectangle differ.
inline int CountDifferences(const Snapshot& a, const Snapshot& b) {
  int n = 0;
  for (size_t i = 0; i < a.Pixels.size(); ++i) n += a.Pixels[i] != b.Pixels[i];
  return n;
}

// Draws the expected picture of a marked text: the visible characters one by
// one from (x, y), each in the colour its letter names (T text, H highlight,
// 2 second highlight).
inline void DrawExpected(const MenuPalette& p, int x, int y, const std::string& chars,
                         const std::string& colours) {
  MoveTo(x, y);
  for (size_t i = 0; i < chars.size(); ++i) {
    const char c = colours[i];
    SetColor(c == 'H' ? p.MenuHighlight : c == '2' ? p.MenuHighlight2 : p.MenuText);
    OutText(std::string(1, chars[i]));
  }
}

}  // namespace uitest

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

#include "core/graph.h"
#include "core/platform.h"
#include "support/fake_backend.h"
#include "support/headless_fixture.h"
#include "support/text_styles.h"
#include "ui/menu.h"

namespace uitest {

// One key of a step script, with code to run just before it is handed out
// (the screen then shows what the previous key left). Once the keys are used
// up the platform reports that it should quit, so every wait ends.
using Step = kurvex_test::FakeEvent;
inline Step K(int c, std::function<void()> before = {}) { return kurvex_test::KeyAt(0, c, std::move(before)); }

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
  explicit Screen(int driver) : Screen(driver, StepIo()) {}
  // Input from a headless script ("type x", "key Enter", "press left", ...).
  Screen(int driver, std::string_view script)
      : Screen(driver, std::make_unique<HeadlessBackend>(kurvex_test::ScriptOrFail(script))) {}

  kurvex_test::FakeBackend& Io() { return *io_; }
  HeadlessBackend& Headless() { return *headless_; }
  MenuBar& Bar() { return *bar_; }
  MenuTree& Tree() { return tree_; }
  int Driver() const { return driver_; }
  void Script(std::vector<Step> steps) {
    for (Step& s : steps) io_->Events.push_back(std::move(s));
  }

 private:
  Screen(int driver, std::unique_ptr<Backend> io)
      : screen_(std::move(io), driver),
        driver_(driver),
        io_(dynamic_cast<kurvex_test::FakeBackend*>(screen_.platform().Io.get())),
        headless_(dynamic_cast<HeadlessBackend*>(screen_.platform().Io.get())) {
    kurvex_test::LargeTextStyle(driver_, HorizDir);
    bar_ = NewMenuBar(tree_, TestPalette(driver_), kurvex_test::MenuTextOffsetFor(driver_), 17, nullptr);
  }
  // Keys handed out one a poll, each poll a virtual millisecond; quits once they are used up.
  static std::unique_ptr<Backend> StepIo() {
    auto io = std::make_unique<kurvex_test::FakeBackend>();
    io->MsPerPoll = 1;
    io->QuitWhenDone = true;
    return io;
  }

  kurvex_test::BoundScreen screen_;
  int driver_;
  kurvex_test::FakeBackend* io_ = nullptr;
  HeadlessBackend* headless_ = nullptr;
  MenuTree tree_;
  MenuBar* bar_ = nullptr;
};

using kurvex_test::CountDifferences;
using kurvex_test::Snapshot;
using kurvex_test::Take;
using kurvex_test::TakeScreen;

// Fills a rectangle with a pattern no drawing of the toolkit makes.
inline void FillPattern(int x1, int y1, int x2, int y2) {
  const int colors = GetMaxColor() + 1;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) PutPixel(x, y, (x * 7 + y * 3 + (x / 5)) % colors);
  }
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

// What a run leaves out or draws another way for speed changes nothing it
// leaves behind: progress lines left out where nobody watches the screen,
// and the quick paths of the graphics layer, give the same screens at the
// same virtual times as a watched screen drawn pixel by pixel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/kurvex.h"
#include "app/session.h"
#include "backends/headless/headless_backend.h"
#include "core/platform.h"
#include "support/batch_keys.h"
#include "support/headless_fixture.h"

namespace {

using kurvex_test::BatchKeys;

struct Outcome {
  int ExitCode = -1;
  std::vector<uint8_t> Screen;
  uint64_t TimeMs = 0;
};

Outcome RunScript(const std::string& text, const std::string& adapter, bool watched, bool quick) {
  HeadlessScript script;
  std::string error;
  EXPECT_TRUE(ParseHeadlessScript(text, script, error)) << error;
  script.Watched = watched;
  script.PatienceMs = 600000;  // plots of any length are waited for, as in a batch run
  Platform platform;
  platform.Graphics.QuickPaths = quick;
  auto backend = std::make_unique<HeadlessBackend>(std::move(script));
  HeadlessBackend* headless = backend.get();
  platform.Io = std::move(backend);
  Session session;
  Outcome o;
  o.ExitCode = RunKurvex(platform, session, {adapter});
  o.Screen = headless->FinalScreen().Indices;
  o.TimeMs = headless->VirtualTimeMs();
  return o;
}

// The keys of a batch run that plots one equation, with an Esc typed as the
// plot starts (waitMs 0) or waitMs virtual milliseconds into it; waitMs < 0: never.
std::string CancelledPlotKeys(const char* equation, bool is3D, int waitMs) {
  std::vector<std::string> options = {"--plot", equation};
  if (is3D) options.insert(options.begin(), "--3d");
  std::string keys = kurvex_test::BatchKeys(options);
  if (waitMs < 0) return keys;
  const std::string end = "idle\n";
  EXPECT_EQ(keys.rfind(end), keys.size() - end.size());
  keys.resize(keys.size() - end.size());
  if (waitMs > 0) keys += "wait " + std::to_string(waitMs) + "\n";
  return keys + "key Esc\n" + end;
}

size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

// Every way of running gives the watched window's screen and time for these keys.
void ExpectTheSameEveryWay(const std::string& what, const std::string& keys) {
  for (const char* adapter : {"VGA", "EGA", "CGA"}) {
    // As the window drew before: every progress line, every pixel by the general paths.
    const Outcome before = RunScript(keys, adapter, true, false);
    ASSERT_EQ(before.ExitCode, 0) << what;
    ASSERT_FALSE(before.Screen.empty()) << what;
    const struct {
      const char* How;
      bool Watched, Quick;
    } ways[] = {{"headless", false, true}, {"in a window", true, true}, {"headless, per pixel", false, false}};
    for (const auto& way : ways) {
      const Outcome now = RunScript(keys, adapter, way.Watched, way.Quick);
      EXPECT_EQ(now.ExitCode, 0) << what << ", " << way.How << ", " << adapter;
      EXPECT_EQ(FirstDifference(now.Screen, before.Screen), before.Screen.size())
          << what << ", " << way.How << ", " << adapter << ": first differing pixel index";
      EXPECT_EQ(now.TimeMs, before.TimeMs) << what << ", " << way.How << ", " << adapter;
    }
  }
}

TEST(UnseenWork, LeavesTheSameScreensAtTheSameTimes) {
  const std::string cancelled = "key Enter\nidle\ntype e\ntype ";
  struct Case {
    const char* What;
    std::string Keys;
  };
  const Case cases[] = {
      {"progress columns", kurvex_test::BatchKeys({"--plot", "Y=SIN(X)", "--plot", "Y>X^2/4"})},
      {"progress rows and hatching", kurvex_test::BatchKeys({"--style", "line", "--plot", "X=Y^2/4", "--plot", "X<Y"})},
      {"radius lines", kurvex_test::BatchKeys({"--plot", "R<2+COS(3*T)"})},
      {"a surface and curves in 3-D", kurvex_test::BatchKeys({"--3d", "--plot", "Z=SIN(X)*COS(Y)", "--plot", "R=3"})},
      {"a plot cancelled half-way", cancelled + "Y=TAN(X)\nkey Enter\nkey Alt+G\nwait 250\nkey Esc\nidle\n"},
      {"rows cancelled half-way", cancelled + "X=Y\nkey Enter\nkey Alt+G\nwait 150\nkey Esc\nidle\n"},
      {"a polar plot cancelled", cancelled + "R=5\nkey Enter\nkey Alt+G\nkey Esc\nkey Esc\nkey Esc\nkey Esc\nwait 120\nkey Esc\nidle\n"},
  };
  for (const Case& c : cases) ExpectTheSameEveryWay(c.What, c.Keys);
}

// Each plot with a progress line, and each without one (3-D), cancelled as it
// starts, part of the way through, or left to finish.
TEST(UnseenWork, CancelledPlotsLeaveTheSameScreensAtTheSameTimes) {
  struct Case {
    const char* Equation;
    bool Is3D;
    int MidwayMs;  // well inside the plot on every adapter
  };
  const Case cases[] = {
      {"Y>=SIN(X)", false, 300}, {"Y>=SIN(X)", true, 300}, {"X<Y^2/4", false, 80},
      {"X<Y^2/4", true, 80},     {"R>2+COS(3*T)", false, 1000}, {"R>2+COS(3*T)", true, 150},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.Equation) + (c.Is3D ? " in 3-D" : " in 2-D");
    const std::string first = CancelledPlotKeys(c.Equation, c.Is3D, 0);
    const std::string midway = CancelledPlotKeys(c.Equation, c.Is3D, c.MidwayMs);
    const std::string never = CancelledPlotKeys(c.Equation, c.Is3D, -1);
    // The three moments leave three different screens: the cancels fall where meant.
    const Outcome atFirst = RunScript(first, "VGA", true, false);
    const Outcome atMidway = RunScript(midway, "VGA", true, false);
    const Outcome atEnd = RunScript(never, "VGA", true, false);
    EXPECT_LT(FirstDifference(atFirst.Screen, atMidway.Screen), atFirst.Screen.size()) << what;
    EXPECT_LT(FirstDifference(atMidway.Screen, atEnd.Screen), atMidway.Screen.size()) << what;
    EXPECT_LT(atFirst.TimeMs, atMidway.TimeMs) << what;
    EXPECT_LT(atMidway.TimeMs, atEnd.TimeMs) << what;
    ExpectTheSameEveryWay(what + ", cancelled at the first sample", first);
    ExpectTheSameEveryWay(what + ", cancelled midway", midway);
    ExpectTheSameEveryWay(what + ", never cancelled", never);
  }
}

}  // namespace

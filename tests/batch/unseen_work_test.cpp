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

size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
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
  for (const Case& c : cases) {
    for (const char* adapter : {"VGA", "EGA", "CGA"}) {
      // As the window drew before: every progress line, every pixel by the general paths.
      const Outcome before = RunScript(c.Keys, adapter, true, false);
      ASSERT_EQ(before.ExitCode, 0) << c.What;
      ASSERT_FALSE(before.Screen.empty()) << c.What;
      const struct {
        const char* How;
        bool Watched, Quick;
      } ways[] = {{"headless", false, true}, {"in a window", true, true}, {"headless, per pixel", false, false}};
      for (const auto& way : ways) {
        const Outcome now = RunScript(c.Keys, adapter, way.Watched, way.Quick);
        EXPECT_EQ(now.ExitCode, 0) << c.What << ", " << way.How << ", " << adapter;
        EXPECT_EQ(FirstDifference(now.Screen, before.Screen), before.Screen.size())
            << c.What << ", " << way.How << ", " << adapter << ": first differing pixel index";
        EXPECT_EQ(now.TimeMs, before.TimeMs) << c.What << ", " << way.How << ", " << adapter;
      }
    }
  }
}

}  // namespace

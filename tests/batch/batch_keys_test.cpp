// The keys a batch run types come from the program's menu tree: typed into
// the program, the keys planned for each setting make it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <functional>

#include "app/session.h"
#include "app/settings.h"
#include "support/batch_keys.h"
#include "support/program_harness.h"

namespace {

std::string ScriptFor(std::vector<std::string> options) {
  options.insert(options.end(), {"--plot", "Y=X"});
  return kurvex_test::BatchKeys(options);
}

constexpr uint8_t Red = 4;

// The keys planned from the menu tree, typed into the program as it starts,
// make each setting: the way to every item is the tree's own.
TEST(BatchKeys, EverySettingsKeysMakeTheSettingInTheProgram) {
  struct Case {
    std::vector<std::string> Options;
    std::function<bool(const ProgramSettings&, const MenuPalette&)> Made;  // the settings and the bar's colours
  };
  const Case cases[] = {
      {{"--set", "XMin=-1.5"}, [](const ProgramSettings& s, const MenuPalette&) { return s.Axis.XMin == -1.5; }},
      {{"--set", "XMax=9.5"}, [](const ProgramSettings& s, const MenuPalette&) { return s.Axis.XMax == 9.5; }},
      {{"--set", "XIntervals=2.5"}, [](const ProgramSettings& s, const MenuPalette&) { return s.Axis.XIntervals == 2.5; }},
      {{"--set", "YMin=-1.5"}, [](const ProgramSettings& s, const MenuPalette&) { return s.Axis.YMin == -1.5; }},
      {{"--set", "YMax=9.5"}, [](const ProgramSettings& s, const MenuPalette&) { return s.Axis.YMax == 9.5; }},
      {{"--set", "YIntervals=2.5"}, [](const ProgramSettings& s, const MenuPalette&) { return s.Axis.YIntervals == 2.5; }},
      {{"--set", "DotsOn=0"}, [](const ProgramSettings& s, const MenuPalette&) { return !s.Axis.DotsOn; }},
      {{"--set", "Radians=0"}, [](const ProgramSettings& s, const MenuPalette&) { return !s.Axis.Radians; }},
      {{"--style", "line"}, [](const ProgramSettings& s, const MenuPalette&) { return s.GraphStyle == LineConnect; }},
      {{"--style", "points"}, [](const ProgramSettings& s, const MenuPalette&) { return s.GraphStyle == PlotPoints; }},
      {{"--set", "BackgroundColor=Red"}, [](const ProgramSettings& s, const MenuPalette&) { return s.BackgroundColor == Red; }},
      {{"--set", "AxisColor=Red"}, [](const ProgramSettings& s, const MenuPalette&) { return s.AxisColor == Red; }},
      {{"--set", "MenuBackground=Red"}, [](const ProgramSettings&, const MenuPalette& p) { return p.MenuBackground == Red; }},
      {{"--set", "MenuText=Red"}, [](const ProgramSettings&, const MenuPalette& p) { return p.MenuText == Red; }},
      {{"--set", "MenuHighlight=Blue"}, [](const ProgramSettings&, const MenuPalette& p) { return p.MenuHighlight == 1; }},
      {{"--set", "MenuHighlight2=Red"}, [](const ProgramSettings&, const MenuPalette& p) { return p.MenuHighlight2 == Red; }},
      {{"--set", "StatusText=Red"}, [](const ProgramSettings&, const MenuPalette& p) { return p.StatusText == Red; }},
      {{"--set", "StatusBackground=Blue"}, [](const ProgramSettings&, const MenuPalette& p) { return p.StatusBackground == 1; }},
      {{"--3d", "--set", "ZMin=-1", "--set", "SampleInterval=2.5"},
       [](const ProgramSettings& s, const MenuPalette&) { return s.Axis.Is3D && s.Axis.ZMin == -1 && s.Axis.SampleInterval == 2.5; }},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunProgram(ScriptFor(c.Options));
    ASSERT_NE(run.Shell, nullptr) << c.Options[1];
    EXPECT_TRUE(c.Made(run.Shell->Settings, run.Shell->Bar->MenuColors)) << c.Options[1] << ":\n" << ScriptFor(c.Options);
    EXPECT_EQ(run.Shell->Settings.Equation, "Y=X") << c.Options[1];
  }
}

// The status bar's background shares its hot letter with an item above it (the
// menu text): a person reaches it with the arrows, and so does the batch.
TEST(BatchKeys, AnItemWhoseLetterAnEarlierItemTakesIsReachedWithTheArrows) {
  const std::string script = ScriptFor({"--set", "StatusBackground=Red"});
  const std::string way = script.substr(script.find("# Misc."));
  EXPECT_EQ(way.rfind("# Misc., StatusBackground\ntype m\nidle\ntype m\nidle\nkey Up\nkey Enter\n", 0), 0u)
      << "Misc., Menu Colors, then up from the first item round to the last:\n" << script;
}

}  // namespace

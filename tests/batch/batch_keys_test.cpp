// The keys a batch run types come from the program's menu tree: for every
// setting the hot letters typed are those of the items on the way to its
// command, as the tree holds them after start-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands.h"
#include "app/session.h"
#include "app/shell.h"
#include "launch/batch.h"
#include "launch/cmdline.h"
#include "support/batch_keys.h"
#include "ui/menu_keys.h"

namespace {

// The hot letters of the items from the bar down to the item with the code, as the tree has them.
bool TreeLetters(const MenuItem* first, int code, std::string& letters) {
  for (const MenuItem* item = first; item != nullptr; item = item->Next) {
    std::string below;
    if (item->Code == code || (item->SubMenu != nullptr && TreeLetters(item->SubMenu->First, code, below))) {
      letters = std::string(1, static_cast<char>(std::tolower(HotLetter(*item)))) + below;
      return true;
    }
  }
  return false;
}

// The one-letter type lines of a batch script before its first equation.
std::string TypedLetters(const std::string& script) {
  std::string letters;
  const std::string settings = script.substr(0, script.find("# Enter Equation"));
  for (size_t at = settings.find("type "); at != std::string::npos; at = settings.find("type ", at + 1)) {
    const size_t end = settings.find('\n', at);
    if (end == at + 6) letters += settings[at + 5];
  }
  return letters;
}

std::string ScriptFor(std::vector<std::string> options) {
  options.insert(options.end(), {"--plot", "Y=X"});
  return kurvex_test::BatchKeys(options);
}

TEST(BatchKeys, EverySettingIsTypedWithTheTreesHotLetters) {
  struct Case {
    std::vector<std::string> Options;
    Command Item;  // where a person makes the setting
  };
  const Case cases[] = {
      {{"--set", "XMin=-1.5"}, Command::XMin},
      {{"--set", "XMax=9.5"}, Command::XMax},
      {{"--set", "XIntervals=2.5"}, Command::XIntervals},
      {{"--set", "YMin=-1.5"}, Command::YMin},
      {{"--set", "YMax=9.5"}, Command::YMax},
      {{"--set", "YIntervals=2.5"}, Command::YIntervals},
      {{"--set", "DotsOn=0"}, Command::Dots},
      {{"--set", "Radians=0"}, Command::AngleUnit},
      {{"--style", "smart"}, Command::SmartConnecting},
      {{"--style", "line"}, Command::LineConnecting},
      {{"--style", "points"}, Command::PlotPoints},
      {{"--set", "GraphColor=Red"}, Command::GraphColourMenu},
      {{"--set", "BackgroundColor=Red"}, Command::BackgroundColourMenu},
      {{"--set", "AxisColor=Red"}, Command::AxisColourMenu},
      {{"--set", "MenuBackground=Red"}, Command::MenuBackgroundColourMenu},
      {{"--set", "MenuText=Red"}, Command::MenuTextColourMenu},
      {{"--set", "MenuHighlight=Red"}, Command::MenuHighlightColourMenu},
      {{"--set", "MenuHighlight2=Red"}, Command::MenuHighlight2ColourMenu},
      {{"--set", "StatusText=Red"}, Command::StatusTextColourMenu},
  };
  MenuTree tree;
  MenuBar* bar = BuildStartMenuTree(tree, FindBatchStart({"VGA"}, MissingPalettes()).Settings);
  for (const Case& c : cases) {
    std::string expected;
    ASSERT_TRUE(TreeLetters(bar->Root, CodeOf(c.Item), expected)) << c.Options[1];
    EXPECT_EQ(TypedLetters(ScriptFor(c.Options)), expected) << c.Options[1];
  }
  // In 3-D the dimensions are switched first, then the surface's settings.
  std::string dimensions, zMin, sample;
  ASSERT_TRUE(TreeLetters(bar->Root, CodeOf(Command::Dimensions), dimensions));
  ASSERT_TRUE(TreeLetters(bar->Root, CodeOf(Command::ZMin), zMin));
  ASSERT_TRUE(TreeLetters(bar->Root, CodeOf(Command::SampleInterval), sample));
  EXPECT_EQ(TypedLetters(ScriptFor({"--3d", "--set", "ZMin=-1", "--set", "SampleInterval=2.5"})),
            dimensions + zMin.substr(1) + sample.substr(1));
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

// A hot key and a click on another bar label read in the same pass of the
// menu: the highlight band must stay on exactly one label, the current one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/graph.h"
#include "support/program_harness.h"
#include "ui/marked_text.h"
#include "ui/menu.h"

namespace {

// Where the bar items' labels are, measured on a run of their own.
struct BarLabels {
  std::vector<int> Codes;
  // A column of each band that no neighbouring band reaches (bands overlap by
  // a blank at their ends): just after the label.
  std::vector<int> BandX;
  std::vector<int> Centre;  // a point on the label
  int MiddleRow = 0;
};

BarLabels MeasureBar(const std::string& adapter) {
  ProgramRun probe = RunProgram("key Enter\n", {adapter});
  ScopedPlatform bound(*probe.Machine);
  BarLabels b;
  const MenuItem* root = probe.Shell->Bar->Root;
  for (const MenuItem* p = root; p != nullptr; p = p->Next) {
    const int x = BarItemX(root, p->Code);
    b.Codes.push_back(p->Code);
    b.BandX.push_back(x + TextWidth(StripMarks(p->Text)) + 1);
    b.Centre.push_back(x + TextWidth(StripMarks(p->Text)) / 2);
  }
  b.MiddleRow = (LineHeight(root) + 2) / 2;
  return b;
}

int Index(const BarLabels& b, int code) {
  for (size_t i = 0; i < b.Codes.size(); ++i) {
    if (b.Codes[i] == code) return static_cast<int>(i);
  }
  return -1;
}

// The codes of the bar items whose band is drawn: the background under it reads 0.
std::vector<int> BandedItems(const ProgramRun& run, const BarLabels& b) {
  std::vector<int> banded;
  for (size_t i = 0; i < b.Codes.size(); ++i) {
    if (run.Pixel(b.BandX[i], b.MiddleRow) == 0) banded.push_back(b.Codes[i]);
  }
  return banded;
}

TEST(BarBand, AHotKeyAndAClickOnAnotherLabelTogetherLeaveOneBandOnTheCurrentItem) {
  struct Case {
    const char* What;
    const char* Key;  // read in the pass that sees the click
    int ClickedCode;  // the label clicked
  };
  const Case cases[] = {
      {"Alt+F (function list) and a click on Axis Info", "Alt+F", 19},
      {"Alt+C (clear graph) and a click on Misc.", "Alt+C", 35},
      {"Alt+L (brainstorm) and a click on Hardware", "Alt+L", 50},
      {"the hot letter of Graph Options and a click on Exit", "o", 55},
      {"the hot letter of Enter Equation and a click on the first label", "e", 1},
  };
  for (const char* adapter : {"VGA", "CGA"}) {
    const BarLabels bar = MeasureBar(adapter);
    for (const Case& c : cases) {
      const int clicked = Index(bar, c.ClickedCode);
      ASSERT_GE(clicked, 0) << c.What;
      // The Esc goes into the buffer as soon as the menu has read the key, and
      // the click right after it, before the menu looks at the mouse. The Esc
      // then ends what the key began (or is dropped at the bar).
      const std::string script = std::string("key Enter\nwait 100\nkey ") + c.Key + "\nkey Esc\nclick left " +
                                 std::to_string(bar.Centre[static_cast<size_t>(clicked)]) + " 4\n" +
                                 "key Esc\nkey Esc\nkey Esc\nidle\n";
      const ProgramRun run = RunProgram(script, {adapter});
      ASSERT_EQ(run.ExitCode, 0) << c.What;
      const std::vector<int> banded = BandedItems(run, bar);
      EXPECT_EQ(banded, std::vector<int>{run.Shell->Bar->CurrentCode})
          << c.What << " on " << adapter << "\n" << SaveScreenForFailure(run);
    }
  }
}

}  // namespace

namespace {

// The menu bar's rows of the screen the run left.
std::vector<int> BarRows(const ProgramRun& run) {
  ScopedPlatform bound(*run.Machine);
  const int rows = LineHeight(run.Shell->Bar->Root) + 3;
  std::vector<int> pixels;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < run.Width(); ++x) pixels.push_back(run.Pixel(x, y));
  }
  return pixels;
}

TEST(BarBand, ArrowsFasterThanTheBandGrowsLeaveTheBarAsSlowOnesDo) {
  struct Case {
    const char* Key;
    int Presses;
  };
  const Case cases[] = {{"Right", 1}, {"Right", 3}, {"Right", 6}, {"Right", 9}, {"Left", 2}, {"Left", 5}, {"Left", 8}};
  for (const char* adapter : {"VGA", "EGA", "CGA"}) {
    for (const Case& c : cases) {
      std::string fast = "key Enter\nwait 100\n", slow = fast;
      for (int i = 0; i < c.Presses; ++i) {
        fast += std::string("key ") + c.Key + "\n";
        slow += std::string("key ") + c.Key + "\nwait 300\n";
      }
      const ProgramRun quick = RunProgram(fast + "idle\n", {adapter});
      const ProgramRun steady = RunProgram(slow + "idle\n", {adapter});
      ASSERT_EQ(quick.Shell->Bar->CurrentCode, steady.Shell->Bar->CurrentCode) << c.Key << " " << c.Presses;
      EXPECT_TRUE(BarRows(quick) == BarRows(steady))
          << c.Presses << " x " << c.Key << " on " << adapter << "\n" << SaveScreenForFailure(quick);
    }
  }
}

}  // namespace

// The Graph label chosen with the mouse: the button that chose it may be let
// go of at any moment while the plot starts, and the plot must still run to
// its end without waiting for another key.
#include <gtest/gtest.h>

#include <string>

#include "app/layout.h"
#include "core/graph.h"
#include "support/program_harness.h"
#include "ui/marked_text.h"
#include "ui/menu.h"

namespace {

constexpr int GraphCode = 18;

// A point on the Graph label, measured on a run of its own.
std::string GraphLabel(const std::string& adapter) {
  ProgramRun probe = RunProgram("key Enter\n", {adapter});
  ScopedPlatform bound(*probe.Machine);
  const MenuItem* root = probe.Shell->Bar->Root;
  const MenuItem* graph = root;
  while (graph != nullptr && graph->Code != GraphCode) graph = graph->Next;
  if (graph == nullptr) return "0 0";
  const int x = BarItemX(root, GraphCode) + TextWidth(StripMarks(graph->Text)) / 2;
  return std::to_string(x) + " " + std::to_string(TextHeight(" ") / 2);
}

// Pixels of the graph window and the status bar that differ between the runs.
int WindowAndStatusDifferences(const ProgramRun& a, const ProgramRun& b) {
  ScopedPlatform bound(*a.Machine);
  int n = 0;
  for (int y = GraphTop(); y < a.Height(); ++y) {
    for (int x = GraphLeft(); x < a.Width(); ++x) n += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
  }
  return n;
}

TEST(GraphByMouse, ThePlotRunsToItsEndHoweverLongTheButtonIsHeld) {
  struct Case {
    const char* What;
    std::string Choose;  // script lines that choose Graph with the mouse at the label (%)
  };
  const Case cases[] = {
      {"a click", "click left %\n"},
      {"a press let go of after 50 ms", "move %\npress left\nwait 50\nrelease left\n"},
      {"a press held for two seconds", "move %\npress left\nwait 2000\nrelease left\n"},
  };
  for (const char* adapter : {"VGA", "CGA"}) {
    const std::string label = GraphLabel(adapter);
    const std::string start = "key Enter\nwait 100\nkey Alt+E\ntype Y=X*X/5-3\nkey Enter\nwait 100\n";
    const ProgramRun byKey = RunProgram(start + "key Alt+G\nidle\n", {adapter});
    for (const Case& c : cases) {
      std::string choose = c.Choose;
      choose.replace(choose.find('%'), 1, label);
      const ProgramRun byMouse = RunProgram(start + choose + "idle\n", {adapter});
      ASSERT_EQ(byMouse.ExitCode, 0) << c.What;
      EXPECT_EQ(byMouse.Shell->Settings.GraphColor, byKey.Shell->Settings.GraphColor)
          << c.What << " on " << adapter << ": the plot ended and the colour moved on";
      EXPECT_EQ(WindowAndStatusDifferences(byMouse, byKey), 0)
          << c.What << " on " << adapter << "\n" << SaveScreenForFailure(byMouse);
    }
  }
}

}  // namespace

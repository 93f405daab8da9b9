// One press of the left button makes one choice, however long it lasts: a
// label, an item, Enter in the entry line and the answer to a question each
// take the press once, and nothing later reads it again until it is let go of.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/commands.h"
#include "plot/axis_settings.h"
#include "core/graph.h"
#include "launch/batch_plan.h"
#include "support/menu_fixture.h"
#include "support/program_harness.h"
#include "ui/marked_text.h"
#include "ui/menu.h"

namespace {

std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// Points to click, measured on a run that leaves the pull-down of the X axis open.
struct Spots {
  std::string EnterEquation, Graph, Misc, Exit, XMinimum, Yes;
};

Spots FindSpots() {
  ProgramRun probe = RunProgram("key Enter\nwait 100\nkey a\nkey x\nidle\n");
  ScopedPlatform bound(*probe.Machine);
  MenuItem* root = probe.Shell->Bar->Root;
  const auto label = [&](Command command) {
    return At(menutest::LabelX(*probe.Shell->Bar, CodeOf(command)), menutest::LabelY());
  };
  Spots s;
  s.EnterEquation = label(Command::EnterEquation);
  s.Graph = label(Command::Graph);
  s.Misc = label(Command::MiscMenu);
  s.Exit = label(Command::Exit);
  const Menu& pullDown = *FindItem(root, CodeOf(Command::XAxisMenu))->SubMenu;
  const MenuItem* xMinimum = FindItem(pullDown.First, CodeOf(Command::XMin));
  s.XMinimum = At(pullDown.X + TextWidth("  "), ItemY(pullDown, xMinimum) + TextHeight(" ") + TextHeight(" ") / 2);
  // The "Y" of "Are You Sure? (Y/N)", centred in the status bar.
  const int right = GetMaxX() / 2 + (TextWidth("Are You Sure? (Y/N)") >> 1);
  s.Yes = At((2 * right - TextWidth(" (Y/N)") - TextWidth("/N)")) / 2, GetMaxY() - 2);
  return s;
}

std::string ClickFor(const std::string& spot, int ms) {
  return "move " + spot + "\npress left\nwait " + std::to_string(ms) + "\nrelease left\n";
}

const int ClickLengthsMs[] = {0, 40, 60, 300, 3000};
constexpr int LongestMs = 3000;
const std::string Start = "key Enter\nwait 100\n";
const std::string Typed = Start + "key Alt+E\ntype Y=X*X/5-3\nkey Enter\nwait 100\n";
const std::string XAxisOpen = Start + "key a\nkey x\nidle\n";
const std::string Entry = "key Esc\ntype 5\nkey Enter\nidle\n";

struct Target {
  const char* What;
  std::string Before;       // script lines up to the click
  std::string Spot;
  std::string ByKey;        // the same choice made with a key, after Before
  std::string After;        // script lines after the click is let go of
  std::function<bool(const ProgramRun&)> OneChoice;  // what one choice leaves
};

// Each target chosen by clicks of every length: one choice, the same one a
// key makes. Held for long, the program rests with the button still down,
// showing what the key shows: nothing reads the press again.
TEST(OneClickOneChoice, EveryClickLengthChoosesOnce) {
  const Spots at = FindSpots();
  const Target targets[] = {
      {"Enter Equation", Start, at.EnterEquation, "key e\n", "type Y=X/2\nkey Enter\nidle\n",
       [](const ProgramRun& r) { return r.Shell->Settings.Equation == "Y=X/2"; }},
      {"Graph", Typed, at.Graph, "key g\n", "idle\n",
       [](const ProgramRun& r) { return r.Shell->Settings.GraphColor == 2; }},  // moved on once
      {"the Misc. label", Start, at.Misc, "key m\n", "key n\nidle\n",  // then the angle unit
       [](const ProgramRun& r) { return r.Shell->Settings.Axis.Radians != AxisSettings{}.Radians; }},
      {"the X Minimum item", XAxisOpen, at.XMinimum, "key n\n", Entry,
       [](const ProgramRun& r) { return r.Shell->Settings.Axis.XMin == 5; }},
  };
  for (const Target& t : targets) {
    for (const int ms : ClickLengthsMs) {
      const ProgramRun run = RunProgram(t.Before + ClickFor(t.Spot, ms) + t.After);
      EXPECT_TRUE(t.OneChoice(run)) << t.What << ", a click of " << ms << " ms\n" << SaveScreenForFailure(run);
    }
    const ProgramRun byKey = RunProgram(t.Before + t.ByKey + "idle\n");
    const ProgramRun held =
        RunProgram(t.Before + "move " + t.Spot + "\npress left\nwait " + std::to_string(LongestMs) + "\nclose\n");
    EXPECT_TRUE(held.Headless->EndedIdle()) << t.What << ": still busy with the held press";
    EXPECT_EQ(ScreenDifferences(held, byKey), 0) << t.What << ", held\n" << SaveScreenForFailure(held);
  }
}

TEST(OneClickOneChoice, TheClickOnExitAsksAndTheClickOnYesEnds) {
  const Spots at = FindSpots();
  for (const int ms : ClickLengthsMs) {
    // Had the program not ended at Yes, it would wait on through the last
    // second of the script.
    const ProgramRun run =
        RunProgram(Start + ClickFor(at.Exit, ms) + "idle\n" + ClickFor(at.Yes, ms) + "wait 1000\nkey Alt+E\n");
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_LT(run.Headless->VirtualTimeMs(), 100u + 2u * ms + 900u) << "a click of " << ms << " ms";
  }
  const ProgramRun byKey = RunProgram(Start + "key x\nidle\n");
  const ProgramRun held = RunProgram(Start + "move " + at.Exit + "\npress left\nwait " + std::to_string(LongestMs) + "\nclose\n");
  EXPECT_TRUE(held.Headless->EndedIdle()) << "the question waits while the click that asked it is held";
  EXPECT_EQ(ScreenDifferences(held, byKey), 0) << SaveScreenForFailure(held);
}

}  // namespace

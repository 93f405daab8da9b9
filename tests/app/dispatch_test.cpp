// Commands carried out through the menus of the running program: colours, the
// hardware switch, default settings, the equation, axis values and the redraw
// rule of the Axis Info pull-down.
#include <fstream>

#include "app/dispatch.h"
#include "app/layout.h"
#include "app/startup.h"
#include "support/app_test_support.h"
#include "ui/status.h"

namespace {

// Pixels of the screen picture in the rectangle that show the colour.
int CountRGB(const std::vector<uint32_t>& rgb, int x1, int y1, int x2, int y2, int colour) {
  // The colour is looked up when the count is made, after the run, so a shot taken under another
  // palette might not match. Rows are 640 pixels long: the pixel at x 10, y 2 is element 2 * 640 +
  // 10 = 1290.
  const uint32_t wanted = PaletteRGB(colour);
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += rgb[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)] == wanted;
  }
  return n;
}

std::string Repeat(const char* key, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += std::string("key ") + key + "\n";
  return s;
}

TEST(ColourCommand, AChoiceInAColourListSetsItsTarget) {
  struct Case {
    const char* What;
    std::string Keys;  // from the bar: the way to the list, then the moves in it
    int Expected;
    // Some colours are kept in the settings and others in the bar's palette, so the getter is
    // handed both. The lambdas capture nothing, which lets them convert to a plain function
    // pointer.
    uint8_t (*Field)(const ProgramSettings&, const MenuBar&);
  };
  const auto highlight2 = [](const ProgramSettings&, const MenuBar& b) { return b.MenuColors.MenuHighlight2; };
  // The moves count from the colour in force, on which a list opens. Highlight 2 starts at 1, so
  // four Downs give 5, fourteen give 15 and one Up gives 0; the graph colour starts at 15, so
  // eight Ups give 7. Changing a default means counting the moves again.
  const Case cases[] = {
      {"Magenta as highlight 2", "type mmi\n" + Repeat("Down", 4), 5, highlight2},
      {"White as highlight 2", "type mmi\n" + Repeat("Down", 14), 15, highlight2},
      {"the first entry as highlight 2", "type mmi\n" + Repeat("Up", 1), 0, highlight2},
      {"LightGray as graph colour", "type mg\n" + Repeat("Up", 8), 7,
       [](const ProgramSettings& s, const MenuBar&) { return s.GraphColor; }},
      {"Green as background", "type mb\n" + Repeat("Down", 1), 2,
       [](const ProgramSettings& s, const MenuBar&) { return s.BackgroundColor; }},
      {"Yellow for the axes", "type ma\n" + Repeat("Up", 1), 14,
       [](const ProgramSettings& s, const MenuBar&) { return s.AxisColor; }},
      {"Cyan as menu text", "type mmt\n" + Repeat("Up", 5), 3,
       [](const ProgramSettings&, const MenuBar& b) { return b.MenuColors.MenuText; }},
      {"the first entry as the panels' background", "type mm\n" + Repeat("Down", 5) + "key Enter\n" + Repeat("Up", 4), 0,
       [](const ProgramSettings&, const MenuBar& b) { return b.MenuColors.StatusBackground; }},
  };
  for (const Case& c : cases) {
    ScriptedShell shell("key Enter\nwait 100\n" + c.Keys + "key Enter\n");
    shell.Run();
    EXPECT_EQ(c.Field(shell.Settings(), shell.Bar()), c.Expected) << c.What;
  }
}

TEST(ColourCommand, EachColourReachesItsPartOfTheScreen) {
  ScriptedShell shell(
      "key Enter\nwait 100\n"
      "shot before.png\n"
      "type mg\nkey Up\nkey Enter\nshot graph-colour.png\n"  // Yellow for the next curve: nothing changes
      "type ma\nkey Up\nkey Enter\n"                          // Yellow axes
      "type mb\nkey Down\nkey Enter\n"                        // Green background
      "type mms\nkey Up\nkey Up\nkey Enter\n");              // light blue panel text
  // Shots are written while the script runs, so the directory has to be current before Run, not
  // before the shell is built.
  ScratchDirectory dir;
  shell.Run();
  EXPECT_EQ(shell.Settings().GraphColor, 14);
  const int left = GraphLeft(), top = GraphTop(), bottom = GraphBottom();
  // The bar's band moved to the Misc label; below the bar nothing changed.
  const Box changed = Differences(ReadShot("before.png"), ReadShot("graph-colour.png"), 640, top, 479);
  EXPECT_TRUE(changed.Empty()) << "a graph colour changes nothing on the screen";
  EXPECT_GT(CountColour(left, top, GetMaxX(), bottom, 14), 0) << "the axes are yellow";
  EXPECT_EQ(CountColour(left, top, GetMaxX(), bottom, 15), 0) << "no white axis is left";
  EXPECT_EQ(GetBkColor(), 2);
  EXPECT_EQ(shell.Bar().MenuColors.StatusText, 9);
  // The panel at the left edge holds vertical small text, so the height of that text gives its
  // width. The large style is put back at once, because the setting is shared by whatever is drawn
  // or measured next.
  SetTextStyleFor(VGA, VertDir, TextKind::Small);
  const int v = TextHeight(" ");
  SetTextStyleFor(VGA, HorizDir, TextKind::Large);
  EXPECT_GT(CountColour(0, top, v, bottom, 9), 0) << "the panel text is light blue";
  // Two Ups from 11 lead to 9, so 11 is the old text colour and has to be gone.
  EXPECT_EQ(CountColour(0, top, v, bottom, 11), 0);
}

TEST(SwitchHardware, RestartsTheScreenReloadsThePaletteAndKeepsTheGraphColourDrawable) {
  struct Case {
    const char* What;
    std::vector<std::string> Args;
    std::string Keys;
    int16_t Driver;
    int MaxY;
    int GraphColour;
    std::vector<uint8_t> Colours;  // the bar's palette, the axis and the background colour
  };
  // Both lists follow the order of the vector built in the check below. The second is also written
  // out as the palette file, so the same bytes serve as input and expected result.
  const std::vector<uint8_t> vgaDefaults = {7, 8, 4, 1, 11, 4, 15, 1};
  const std::vector<uint8_t> cgaFile = {0, 15, 15, 15, 15, 0, 1, 1};
  const Case cases[] = {
      {"CGA: a graph colour of 7 becomes 1", {}, "type mg\n" + Repeat("Up", 8) + "key Enter\ntype hc\n", CGA,
       199, 1, cgaFile},
      {"EGA from VGA", {}, "type he\n", EGA, 349, 15, vgaDefaults},
      {"VGA from EGA", {"ega"}, "type hv\n", VGA, 479, 15, vgaDefaults},
      {"back from CGA to VGA: 1 is the background, 2 is next", {"cga"}, "type hv\n", VGA, 479, 2, vgaDefaults},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    // Written in each case, before the shell starts. The cases that end on EGA or VGA still expect
    // the defaults, which shows that this file is not used for those drivers.
    std::ofstream("CGA.PAL", std::ios::binary).write(reinterpret_cast<const char*>(cgaFile.data()), 8);
    ScriptedShell shell("key Enter\nwait 100\n" + c.Keys);
    shell.Run(c.Args);
    const ProgramSettings& s = shell.Settings();
    const MenuPalette& p = shell.Bar().MenuColors;
    EXPECT_EQ(s.GraphDriver, c.Driver) << c.What;
    EXPECT_EQ(GetMaxY(), c.MaxY) << c.What;
    EXPECT_EQ(s.GraphColor, c.GraphColour) << c.What;
    EXPECT_EQ((std::vector<uint8_t>{p.MenuBackground, p.MenuText, p.MenuHighlight, p.MenuHighlight2,
                                    p.StatusText, p.StatusBackground, s.AxisColor, s.BackgroundColor}),
              c.Colours)
        << c.What;
    EXPECT_EQ(shell.Bar().TextOffset, MenuTextOffset(c.Driver)) << c.What;
  }
}

TEST(SwitchHardware, SkipsTheBackgroundAndBlackWhenChoosingTheGraphColour) {
  ScratchDirectory dir;
  // A palette file whose background is the graph colour in force.
  const std::vector<uint8_t> file = {7, 8, 4, 1, 11, 4, 15, 15};
  std::ofstream("EGAVGA.PAL", std::ios::binary).write(reinterpret_cast<const char*>(file.data()), 8);
  ScriptedShell shell("key Enter\nwait 100\ntype he\n");
  shell.Run();
  // Shows that the file was read. Without it the background would be 1, the graph colour would not
  // clash and would stay 15, and the next check would fail for another reason.
  EXPECT_EQ(shell.Settings().BackgroundColor, 15);
  EXPECT_EQ(shell.Settings().GraphColor, 1) << "15 mod 15 is 0, which is skipped too";
}

TEST(DefaultSettings, ResetTheAxesAndEquationButKeepTheBackground) {
  // The settings expected to return are first moved off their defaults, as a reset of an untouched
  // one would prove nothing. The graph colour is the exception: the script leaves it at 15.
  ScriptedShell shell(
      "key Enter\nwait 100\n"
      "type mb\nkey Down\nkey Enter\n"   // a green background
      "type ma\nkey Up\nkey Enter\n"     // yellow axes
      "type op\n"                        // plot points
      "type e\ntype y=x\nkey Enter\n"    // an equation
      "type ax\ntype n\nkey Esc\ntype 3\nkey Enter\nkey Esc\nkey Esc\nkey Esc\n"  // X minimum 3
      "type  d\n");                      // the desk menu, Default Settings
  shell.Run();
  const ProgramSettings& s = shell.Settings();
  EXPECT_EQ(s.BackgroundColor, 2);
  EXPECT_EQ(GetBkColor(), 2);
  EXPECT_EQ(s.AxisColor, 15);
  EXPECT_EQ(s.GraphStyle, SmartConnect);
  EXPECT_EQ(s.Equation, "");
  EXPECT_EQ(s.Axis.XMin, -10);
  EXPECT_EQ(s.GraphColor, 15);
  // The equation panel reads "Equation: None." again.
  SetTextStyleFor(VGA, HorizDir, TextKind::Small);
  const int small = TextHeight(" ");
  SetTextStyleFor(VGA, HorizDir, TextKind::Large);
  const int h = TextHeight(" ");
  // The panel's last row lies just above the status band, and it is small + 1 rows high: with
  // GetMaxY() 479, h 16 and small 10 it covers rows 451 to 461.
  const int top = GetMaxY() - h - small - 2, bottom = GetMaxY() - h - 2;
  // Read before DrawEquationPanel paints the expected text over the same place. If the second
  // reading is equal, the screen showed that text already, with no stored picture needed.
  const std::vector<int> shown = RegionPixels(0, top, GetMaxX(), bottom);
  DrawEquationPanel(shell.Bar(), "Equation: None.");
  EXPECT_EQ(shown, RegionPixels(0, top, GetMaxX(), bottom));
  EXPECT_GT(CountColour(GraphLeft(), GraphTop(), GetMaxX(), GraphBottom(), 15), 0) << "white axes";
}

TEST(EnterEquation, StoresTheTextUpperCasedWithoutBlanksAndKeepsItWhenEmpty) {
  struct Case {
    const char* What;
    std::string Keys;
    const char* Equation;
  };
  // The entry opens with the present equation in it and Esc clears it, so the last two cases enter
  // nothing and blanks alone, not the old text again.
  const Case cases[] = {
      {"blanks removed, letters upper-cased", "type e\ntype y = sin (x)\nkey Enter\n", "Y=SIN(X)"},
      {"an empty entry keeps the old one", "type e\ntype y=x\nkey Enter\ntype e\nkey Esc\nkey Enter\n", "Y=X"},
      {"only blanks keep the old one", "type e\ntype y=x\nkey Enter\ntype e\nkey Esc\ntype    \nkey Enter\n", "Y=X"},
  };
  for (const Case& c : cases) {
    ScriptedShell shell("key Enter\nwait 100\n" + c.Keys);
    shell.Run();
    EXPECT_EQ(shell.Settings().Equation, c.Equation) << c.What;
  }
}

// The X Axis Data pull-down as the screen shows it, before and after a value is entered.
struct AxisEntry {
  std::vector<uint32_t> Before, After;
  ProgramSettings Settings;
  std::string Label;
  Box PullDown;  // the open X Axis Data pull-down
  int ItemHeight = 0;
};

// Opens X Axis Data from Axis Info, takes a shot, replaces the X minimum by the typed text and
// takes another. The layout is then worked out from the menu tree while the shell still exists;
// the text measures need its screen to be open too.
AxisEntry EnterXMinimum(const std::string& typed) {
  ScratchDirectory dir;
  ScriptedShell shell("key Enter\nwait 100\ntype ax\nshot before.png\ntype n\nkey Esc\ntype " + typed +
                      "\nkey Enter\nshot after.png\n");
  shell.Run();
  AxisEntry e;
  e.Before = ReadShot("before.png");
  e.After = ReadShot("after.png");
  e.Settings = shell.Settings();
  MenuItem* x = shell.Bar().Root;
  while (x != nullptr && x->Code != 19) x = x->Next;
  MenuItem* xData = x->SubMenu->First;
  const Menu& pulled = *xData->SubMenu;
  e.Label = pulled.First->Text;
  // As wide as it was with the old, longer label.
  const int width = std::max(ItemsWidth(pulled.First), TextWidth("X Minimun Value: -10.00"));
  // Four blanks of width and two text heights go to the frame around the items: at X 100 with a
  // width of 180 and a blank of 8, the right edge is 100 + 180 + 32 = 312.
  e.PullDown = Box{pulled.X, pulled.Y, pulled.X + width + 4 * TextWidth(" "),
                   pulled.Y + ItemsHeight(pulled.First) + 2 * TextHeight(" ")};
  e.ItemHeight = TextHeight(e.Label);
  return e;
}

TEST(AxisEntry, AnAcceptedValueReopensThePullDownWithItsNewLabel) {
  const AxisEntry e = EnterXMinimum("-5");
  EXPECT_EQ(e.Settings.Axis.XMin, -5);
  EXPECT_EQ(e.Label, "X Mi~n~imun Value: -5.00");
  const Box changed = Differences(e.Before, e.After, 640, 0, 479);
  ASSERT_FALSE(changed.Empty()) << "the label shows the new value";
  // The pull-down is open again, fitted to its new label, with the same item current.
  EXPECT_GE(changed.Left, e.PullDown.Left);
  EXPECT_GE(changed.Top, e.PullDown.Top);
  EXPECT_LE(changed.Right, e.PullDown.Right);
  EXPECT_LE(changed.Bottom, e.PullDown.Bottom);
  // The change must begin within two item heights of the top, which leaves room for the frame and
  // puts it on the first label.
  EXPECT_LE(changed.Top, e.PullDown.Top + 2 * e.ItemHeight) << "the first label changed";
}

TEST(AxisEntry, ARejectedValueResumesWithNothingRedrawn) {
  // Three texts that are not taken as a value. The comparison spans rows 0 to 479, so nothing of
  // the entry may stay behind anywhere on the screen.
  for (const char* typed : {"abc", "7,5", "1E99"}) {
    const AxisEntry e = EnterXMinimum(typed);
    EXPECT_EQ(e.Settings.Axis.XMin, -10) << typed;
    EXPECT_FALSE(e.Settings.AxisChanged) << typed;
    EXPECT_EQ(e.Label, "X Mi~n~imun Value: -10.00") << typed;
    EXPECT_TRUE(Differences(e.Before, e.After, 640, 0, 479).Empty()) << typed;
  }
}

// A yellow curve is drawn, then Axis Info is used; leaving it redraws the graph
// window (the curve is gone) only when a change needs it.
TEST(AxisInfo, LeavingItRedrawsTheGraphWindowOnlyAfterChanges) {
  struct Case {
    const char* What;
    std::string Keys;  // inside Axis Info, ending in the pull-down of Axis Info
    bool Redrawn;
  };
  // Each row ends with only the Axis Info pull-down open, so the Esc added below is the one that
  // leaves it; the toggles open nothing and need no Esc of their own. Two toggles of the
  // dimensions cancel out, and in 2-D a new Z minimum asks for no redraw while new Z intervals do.
  const Case cases[] = {
      {"X minimum and maximum changed", "type xn\nkey Esc\ntype -5\nkey Enter\ntype x\nkey Esc\ntype 5\nkey Enter\nkey Esc\n", true},
      {"Dimensions toggled twice", "type dd\n", false},
      {"Dots toggled once", "type o\n", true},
      {"an unchanged value", "type xn\nkey Enter\nkey Esc\n", false},
      {"Z minimum changed in 2-D", "type zn\nkey Esc\ntype 3\nkey Enter\nkey Esc\n", false},
      {"Z intervals changed in 2-D", "type za\nkey Esc\ntype 3\nkey Enter\nkey Esc\n", true},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    // Yellow, 14, is chosen for the curve so that it can be counted apart from the white axes.
    ScriptedShell shell("key Enter\nwait 100\ntype mg\nkey Up\nkey Enter\ntype e\ntype y=5\nkey Enter\nkey Alt+G\n"
                        "shot graphed.png\ntype a\n" + c.Keys + "shot inside.png\nkey Esc\nshot left.png\n");
    shell.Run();
    const int left = GraphLeft(), top = GraphTop(), bottom = GraphBottom();
    const int drawn = CountRGB(ReadShot("graphed.png"), left, top, GetMaxX(), bottom, 14);
    // Without this a curve that was never drawn would pass the check for 0 yellow pixels after a
    // redraw.
    ASSERT_GT(drawn, 100) << c.What << ": the curve was drawn";
    EXPECT_GT(CountRGB(ReadShot("inside.png"), left, top, GetMaxX(), bottom, 14), 0)
        << c.What << ": nothing is redrawn while Axis Info is open";
    const int after = CountRGB(ReadShot("left.png"), left, top, GetMaxX(), bottom, 14);
    if (c.Redrawn) {
      EXPECT_EQ(after, 0) << c.What;
    } else {
      EXPECT_EQ(after, drawn) << c.What;
    }
    const ProgramSettings& s = shell.Settings();
    // The flags have to be down after leaving in either case, or an old change could cause a
    // redraw on a later visit.
    EXPECT_FALSE(s.AxisChanged || s.DimensionsToggled || s.DotsToggled) << c.What;
  }
}

TEST(Dispatch, AHelpPageLeavesTheOpenPullDownsAsTheyWere) {
  ScratchDirectory dir;
  ScriptedShell shell("key Enter\nwait 100\ntype  h\nshot before.png\ntype d\nshot page.png\nkey Enter\n"
                      "shot after.png\n");
  shell.Run();
  const std::vector<uint32_t> before = ReadShot("before.png");
  // Makes the next check mean something: had no page opened, the two shots would agree anyway.
  EXPECT_FALSE(Differences(before, ReadShot("page.png"), 640, 0, 479).Empty()) << "the page was shown";
  EXPECT_TRUE(Differences(before, ReadShot("after.png"), 640, 0, 479).Empty())
      << "both pull-downs and the band are back, nothing redrawn";
}

TEST(Dispatch, ClearGraphEmptiesTheWindowAndRedrawsTheAxes) {
  ScratchDirectory dir;
  ScriptedShell shell("key Enter\nwait 100\ntype mg\nkey Up\nkey Enter\ntype e\ntype y=x\nkey Enter\nkey Alt+G\n"
                      "shot graphed.png\nkey Alt+C\nshot cleared.png\n");
  shell.Run();
  const int left = GraphLeft(), top = GraphTop(), bottom = GraphBottom();
  EXPECT_GT(CountRGB(ReadShot("graphed.png"), left, top, GetMaxX(), bottom, 14), 100);
  const std::vector<uint32_t> cleared = ReadShot("cleared.png");
  EXPECT_EQ(CountRGB(cleared, left, top, GetMaxX(), bottom, 14), 0);
  EXPECT_GT(CountRGB(cleared, left, top, GetMaxX(), bottom, 15), 0) << "the axes are back";
  EXPECT_EQ(shell.Settings().Equation, "Y=X") << "the equation stays";
}

TEST(Dispatch, DimensionsSwitchTheIntervalsPanelToTheFormOfTheNewMode) {
  struct Case {
    const char* What;
    std::string Keys;
    const char* Panel;
  };
  const Case cases[] = {
      {"3-D", "type ad\n", "X Int's: 1.00; Y Int's: 1.00; Z Int's: 1.00"},
      {"3-D with Z intervals 2", "type ad\ntype za\nkey Esc\ntype 2\nkey Enter\n",
       "X Int's: 1.00; Y Int's: 1.00; Z Int's: 2.00"},
      {"back to 2-D", "type add\n", "X Intervals: 1.00; Y Intervals: 1.00"},
  };
  for (const Case& c : cases) {
    ScriptedShell shell("key Enter\nwait 100\n" + c.Keys);
    shell.Run();
    SetTextStyleFor(VGA, VertDir, TextKind::Small);
    const int v = TextHeight(" ");
    SetTextStyleFor(VGA, HorizDir, TextKind::Large);
    const int top = GraphTop(), bottom = GraphBottom();
    // Same method as for the equation panel: keep the pixels, draw the expected text over them and
    // compare. The strip reaches from the left edge to v, the height of its vertical text.
    const std::vector<int> shown = RegionPixels(0, top, v, bottom);
    DrawIntervalsPanel(shell.Bar(), c.Panel);
    EXPECT_EQ(shown, RegionPixels(0, top, v, bottom)) << c.What;
  }
}

TEST(Dispatch, GraphOptionsSetTheGraphStyle) {
  struct Case {
    const char* Keys;
    uint8_t Style;
  };
  // Smart connection is the default, so the last case chooses points first; otherwise it would
  // pass even if the command did nothing.
  for (const Case c : {Case{"type op\n", PlotPoints}, Case{"type ol\n", LineConnect},
                       Case{"type op\ntype os\n", SmartConnect}}) {
    ScriptedShell shell(std::string("key Enter\nwait 100\n") + c.Keys);
    shell.Run();
    EXPECT_EQ(shell.Settings().GraphStyle, c.Style) << c.Keys;
  }
}

TEST(Dispatch, PagesAndTheBrainstormOpenFromTheMenuAndGiveTheScreenBack) {
  struct Case {
    const char* What;
    const char* Keys;
    bool Sounds;
  };
  const Case cases[] = {
      {"the function list (Alt+F)", "key Alt+F\n", false},
      {"the title page (About)", "type  a\n", false},
      {"a help page", "type  hm\n", false},
      {"the brainstorm (Alt+L)", "key Alt+L\nwait 300\n", true},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    // One tail serves all cases: Enter closes what was shown, and the two Escs close the
    // pull-downs that the menu cases leave open.
    ScriptedShell shell(std::string("key Enter\nwait 100\nshot before.png\n") + c.Keys +
                        "shot shown.png\nkey Enter\nwait 100\nkey Esc\nkey Esc\nshot after.png\n");
    shell.Run();
    const int top = GraphTop(), bottom = GraphBottom();
    const std::vector<uint32_t> before = ReadShot("before.png");
    // Only the graph window is compared, since the band on the menu bar may have moved to another
    // item.
    EXPECT_FALSE(Differences(before, ReadShot("shown.png"), 640, top, bottom).Empty()) << c.What;
    EXPECT_TRUE(Differences(before, ReadShot("after.png"), 640, top, bottom).Empty()) << c.What;
    EXPECT_EQ(!shell.Io->SpeakerLog().empty(), c.Sounds) << c.What;
  }
}

TEST(Dispatch, RefusesModeBoundCommandsInTheOtherMode) {
  struct Case {
    const char* What;
    std::string Keys;
    double SampleInterval;
    uint8_t DotsOn;
  };
  // Dots are 1 at the start, so a toggle carried out in 3-D would show. The last row gives the
  // sample interval command in the mode that takes it, and there the 2 is stored.
  const Case cases[] = {
      {"sample interval in 2-D", "type as\nkey Enter\n", 0.5, 1},
      {"dots in 3-D", "type ad\ntype o\nkey Enter\n", 0.5, 1},
      {"sample interval in 3-D", "type ad\ntype s\nkey Esc\ntype 2\nkey Enter\n", 2, 1},
  };
  for (const Case& c : cases) {
    ScriptedShell shell("key Enter\nwait 100\n" + c.Keys);
    shell.Run();
    EXPECT_EQ(shell.Settings().Axis.SampleInterval, c.SampleInterval) << c.What;
    EXPECT_EQ(shell.Settings().Axis.DotsOn, c.DotsOn) << c.What;
  }
}

TEST(Dispatch, AngleUnitConvertsTheAnglesBothWays) {
  ScriptedShell shell("key Enter\nwait 100\ntype mn\n");
  shell.Run();
  EXPECT_FALSE(shell.Settings().Axis.Radians);
  EXPECT_NEAR(shell.Settings().Axis.EndAngle, 360, 1e-6);
  EXPECT_NEAR(shell.Settings().Axis.StartAngle, 0, 1e-12);
  // Sent directly, as the script has run out by now. It turns the 360 degrees back into radians,
  // 360 * pi / 180 = 6.283185307; the digits left off the constant are worth about 2e-10, within
  // the 1e-9 allowed.
  DispatchCommand(shell.Settings(), shell.Bar(), 48);
  EXPECT_NEAR(shell.Settings().Axis.EndAngle, 6.283185307, 1e-9);
}

}  // namespace

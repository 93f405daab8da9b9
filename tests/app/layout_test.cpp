// The value-showing item texts, the colour lists' remembered choices, the
// panel texts, two-decimal formatting and the graph window.
#include "app/layout.h"
#include "app/menu_tree.h"
#include "app/startup.h"
#include "support/app_test_support.h"

namespace {

// Checks what the program derives from its settings: item texts, remembered list choices, panel
// texts and the edges of the graph window. Built makes a fresh menu tree, an update function
// writes the settings into it, and this search fetches single items by code to compare them. It
// looks into an item's sub menu before going on to its neighbour and gives null when no item has
// the code. The graph window case starts the graphics instead, because the edges depend on
// measured text heights.
MenuItem* Find(MenuItem* first, int code) {
  for (MenuItem* i = first; i != nullptr; i = i->Next) {
    if (i->Code == code) return i;
    if (i->SubMenu != nullptr) {
      if (MenuItem* found = Find(i->SubMenu->First, code)) return found;
    }
  }
  return nullptr;
}

// Tree must stay declared before Bar, whose initializer builds into it. Text and LastCodeOf use
// the search result unchecked, so the code must exist, and for LastCodeOf its item must have a sub
// menu.
struct Built {
  MenuTree Tree;
  MenuBar* Bar = BuildMenuTree(Tree, MenuPalette{}, VGA);
  std::string Text(int code) { return Find(Bar->Root, code)->Text; }
  int LastCodeOf(int opener) { return Find(Bar->Root, opener)->SubMenu->LastCode; }
};

TEST(FormatTwoDecimals, RoundsToHundredthsHalvesAwayFromZero) {
  struct Case {
    double Value;
    const char* Text;
  };
  // 0.125 is exact in binary and so a true half: it goes to 0.13, where rounding to even would
  // give 0.12. -0.004 rounds to zero and loses its minus sign, and 1e10 is written out without an
  // exponent.
  const Case cases[] = {{1, "1.00"},       {-10, "-10.00"},  {2.718, "2.72"},     {0.5, "0.50"},
                        {0.333, "0.33"},   {0.125, "0.13"},  {-0.125, "-0.13"},   {-0.004, "0.00"},
                        {6.283185307, "6.28"}, {1e10, "10000000000.00"}, {-1234.567, "-1234.57"}};
  for (const Case& c : cases) EXPECT_EQ(FormatTwoDecimals(c.Value), c.Text) << c.Value;
}

TEST(AxisLabels, ShowTheValuesInForceIn2DMode) {
  struct Case {
    int Code;
    const char* Text;
  };
  const Case cases[] = {
      {21, "X Mi~n~imun Value: -10.00"},   {22, "X Ma~x~imum Value: 10.00"},
      {23, "X ~A~xis Intervals: 1.00"},    {25, "Y Mi~n~imun Value: -10.00"},
      {26, "Y Ma~x~imum Value: 10.00"},    {27, "Y ~A~xis Intervals: 1.00"},
      {29, "Z Mi~n~imun Value: -10.00"},   {30, "Z Ma~x~imum Value: 10.00"},
      {31, "Z ~A~xis Intervals: 1.00"},    {32, "D~o~ts: ON"},
      {33, "~D~imensions: 2"},             {34, "~S~ample Interval: @3D ONLY@"},
      {48, "A~n~gle Measurement: @RAD@"},
  };
  Built b;
  // Default settings mean 2-D, dots on and radians. In that mode the sample interval shows a note
  // in place of its number.
  UpdateAxisLabels(*b.Bar, AxisSettings{});
  for (const Case& c : cases) EXPECT_EQ(b.Text(c.Code), c.Text) << c.Code;
}

TEST(AxisLabels, FollowTheModeTheDotsAndTheAngleUnit) {
  struct Case {
    const char* What;
    uint8_t Is3D, DotsOn, Radians;
    const char* Dots;
    const char* Dimensions;
    const char* Sample;
    const char* Angle;
  };
  // Each mode hides one value: in 3-D the dots item shows its note although DotsOn is 1, and in
  // 2-D the sample interval does.
  const Case cases[] = {
      {"3-D", 1, 1, 1, "D~o~ts: ~2D ONLY~", "~D~imensions: 3", "~S~ample Interval: 0.50",
       "A~n~gle Measurement: @RAD@"},
      {"2-D without dots, degrees", 0, 0, 0, "D~o~ts: OFF", "~D~imensions: 2",
       "~S~ample Interval: @3D ONLY@", "A~n~gle Measurement: @DEG@"},
  };
  for (const Case& c : cases) {
    // A new tree for each case, so no text left by the case before can satisfy a check.
    Built b;
    AxisSettings axis;
    axis.Is3D = c.Is3D;
    axis.DotsOn = c.DotsOn;
    axis.Radians = c.Radians;
    UpdateAxisLabels(*b.Bar, axis);
    EXPECT_EQ(b.Text(32), c.Dots) << c.What;
    EXPECT_EQ(b.Text(33), c.Dimensions) << c.What;
    EXPECT_EQ(b.Text(34), c.Sample) << c.What;
    EXPECT_EQ(b.Text(48), c.Angle) << c.What;
  }
}

TEST(AxisLabels, LongValuesAreCutAtThirtyCharacters) {
  Built b;
  // The limit covers the whole text, tildes included. "X Mi~n~imun Value: " takes 19 characters
  // and leaves 11 for the number; the Z intervals label takes 20 and leaves 10, so its number ends
  // at the decimal point.
  AxisSettings axis;
  axis.XMin = -1234567890.5;  // "-1234567890.50" loses its last three characters
  axis.YMax = 12345678901.0;  // "12345678901.00" loses its last three characters
  axis.ZIntervals = 123456789.0;  // "123456789.00" loses its last two characters
  UpdateAxisLabels(*b.Bar, axis);
  EXPECT_EQ(b.Text(21), "X Mi~n~imun Value: -1234567890");
  EXPECT_EQ(b.Text(26), "Y Ma~x~imum Value: 12345678901");
  EXPECT_EQ(b.Text(31), "Z ~A~xis Intervals: 123456789.");
  EXPECT_EQ(b.Text(21).size(), 30u);
}

TEST(AxisLabels, AxisItemsReopenAndTheAngleItemCloses) {
  Built b;
  UpdateAxisLabels(*b.Bar, AxisSettings{});
  // The flags are checked after an update because setting an item's text sets them as well. An
  // axis item brings its menu back after the entry, while the angle item closes it.
  for (int code : {21, 22, 23, 25, 26, 27, 29, 30, 31, 32, 33, 34}) {
    const MenuItem* item = Find(b.Bar->Root, code);
    EXPECT_FALSE(item->CloseMenu) << code;
    EXPECT_TRUE(item->Reopen) << code;
  }
  const MenuItem* angle = Find(b.Bar->Root, 48);
  EXPECT_TRUE(angle->CloseMenu);
  EXPECT_FALSE(angle->Reopen);
}

TEST(SetItemText, ChangesEveryItemWithTheCodeAtAnyDepth) {
  MenuTree tree;
  // Built from the inside out, since an item is given its sub menu and its next neighbour when it
  // is made. Code 7 stands at two depths here, with an item of another code beside it that must
  // stay untouched.
  MenuItem* deep = NewMenuItem(tree, "deep", 7, 0, false, false, nullptr, nullptr);
  MenuItem* other = NewMenuItem(tree, "other", 8, 0, false, false, nullptr, nullptr);
  MenuItem* top = NewMenuItem(tree, "top", 7, 0, false, false, NewMenu(tree, 0, deep), other);
  SetItemText(top, 7, "a text well beyond thirty characters", 1003, true, true);
  for (const MenuItem* i : {top, deep}) {
    EXPECT_EQ(i->Text, "a text well beyond thirty char");
    EXPECT_EQ(i->KeyCode, 1003);
    EXPECT_TRUE(i->CloseMenu);
    EXPECT_TRUE(i->Reopen);
  }
  EXPECT_EQ(other->Text, "other");
  // The code names the opener, but the value goes into the menu it opens.
  SetLastCode(top, 7, 202);
  EXPECT_EQ(top->SubMenu->LastCode, 202);
}

TEST(ColourChoices, EveryListRemembersTheColourInForce) {
  Built b;
  b.Bar->MenuColors = MenuPalette{7, 8, 4, 1, 11, 4};
  UpdateColourChoices(*b.Bar, 14, 2, 12);
  struct Case {
    int Opener;
    int LastCode;
  };
  // The remembered code is the list's base plus the colour number: colour 14 in the list from 56
  // is item 70, and 11 in the list from 153 is item 164.
  const Case cases[] = {{37, 56 + 14}, {46, 72 + 2},   {41, 104 + 7}, {42, 88 + 8},  {43, 120 + 4},
                        {44, 136 + 1}, {39, 153 + 11}, {40, 171 + 4}, {38, 187 + 12}};
  for (const Case& c : cases) EXPECT_EQ(b.LastCodeOf(c.Opener), c.LastCode) << c.Opener;
}

TEST(PanelTexts, NameTheIntervalsOfTheModeAndTheEquation) {
  AxisSettings axis;
  EXPECT_EQ(IntervalsText(axis), "X Intervals: 1.00; Y Intervals: 1.00");
  // The third interval is left out in 2-D; with it the labels are shortened.
  axis.Is3D = true;
  axis.ZIntervals = 2.5;
  EXPECT_EQ(IntervalsText(axis), "X Int's: 1.00; Y Int's: 1.00; Z Int's: 2.50");
  EXPECT_EQ(EquationText(""), "Equation: None.");
  EXPECT_EQ(EquationText("Y=SIN(X)"), "Equation: Y=SIN(X)");
}

TEST(GraphWindow, LiesBetweenThePanelsAndTheBarsInEveryMode) {
  struct Case {
    int16_t Driver;
    int MaxY;
  };
  for (const Case c : {Case{VGA, 479}, Case{EGA, 349}, Case{CGA, 199}}) {
    ScriptedShell shell("");
    int16_t d = c.Driver;
    ASSERT_TRUE(StartGraphics(d));
    ASSERT_EQ(GetMaxY(), c.MaxY);
    // A text height holds only for the style in force, so each is measured under its own style.
    // Large comes last again because the check at the end expects it to be standing.
    SetTextStyleFor(d, HorizDir, TextKind::Large);
    const int h = TextHeight(" ");
    SetTextStyleFor(d, HorizDir, TextKind::Small);
    const int s = TextHeight(" ");
    SetTextStyleFor(d, VertDir, TextKind::Small);
    const int v = TextHeight(" ");
    SetTextStyleFor(d, HorizDir, TextKind::Large);
    EXPECT_EQ(GraphLeft(), v + 1) << d;
    EXPECT_EQ(GraphTop(), h + 3) << d;
    EXPECT_EQ(GraphBottom(), GetMaxY() - h - s - 3) << d;
    EXPECT_LT(GraphTop(), GraphBottom()) << d;
    EXPECT_GT(h, 0);
    EXPECT_GT(s, 0);
    EXPECT_GT(v, 0);
    // The functions leave the standing style behind them.
    EXPECT_EQ(TextHeight(" "), h) << d;
  }
}

}  // namespace

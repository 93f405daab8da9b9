// Entry of one number in the status bar: the number syntax, the offered text,
// the changed flag and the status line afterwards.
#include <cmath>

#include "app/layout.h"
#include "app/menu_tree.h"
#include "app/number_entry.h"
#include "app/startup.h"
#include "support/app_test_support.h"
#include "support/program_harness.h"
#include "ui/status.h"

namespace {

// Follows a typed number through three layers: ReadNumber on bare text, EnterNumber with scripted
// keys on a drawn screen, and the whole program reached through its menus. They share one rule: a
// text that is refused leaves the old value in force and counts as no change. The limits of the
// number range therefore come back in each layer, with 2.9E-39 as the smallest size taken and
// 2.8E-39 refused. The first table holds accepted forms, among them leading blanks, a bare leading
// or trailing point and an exponent with a leading zero.
TEST(ReadNumber, AcceptsPlainDecimalsWithAnExponentWithinSixtyThree) {
  struct Case {
    const char* Text;
    double Value;
  };
  const Case cases[] = {
      {"5", 5},          {"5.", 5},         {"5.25", 5.25},   {".25", 0.25},   {"-.5", -0.5},
      {"+7", 7},         {" 7", 7},         {"   -3.5", -3.5}, {"1.5E2", 150},  {"1.5e2", 150},
      {"1E+5", 1e5},     {"2E-3", 0.002},   {"1E38", 1e38},   {"-1.7E38", -1.7e38}, {"5E-38", 5e-38},
      {"0.001E+038", 1e35}, {"2.9E-39", 2.9e-39}, {"-2.9E-39", -2.9e-39}, {"0", 0}, {"0E-63", 0},
      {"-0.0", 0},
  };
  for (const Case& c : cases) {
    double v = -999;
    EXPECT_TRUE(ReadNumber(c.Text, v)) << c.Text;
    EXPECT_DOUBLE_EQ(v, c.Value) << c.Text;
    if (c.Value == 0) {
      EXPECT_FALSE(std::signbit(v)) << c.Text << ": no minus zero";
    }
  }
}

TEST(ReadNumber, RefusesEverythingElseAndLeavesTheValue) {
  // Two limits work here: 1E64 fails for its exponent, while 1E063 has an allowed exponent but too
  // large a value. Blanks are accepted before a number, not after it. The last text has no
  // exponent at all and is still refused for its size.
  const char* refused[] = {"",      " ",     ".",      "-",      "+",     "7 ",    "7,5",   "1.2.3",
                           "E5",    "1E",    "1E+",    "1E64",   "1E-64", "1E063" /* overflow */,
                           "--1",   "0x10",  "inf",    "nan",    "1e1 ",  "12a",   "1 2",   "1E6.5",
                           // below the range of the reals, but not 0
                           "1E-39", "2.8E-39", "1E-63", "-1E-50", "25E-063", "0.0000000000000000000000000000000000000001"};
  for (const char* text : refused) {
    // No text in the table stands for -999, so finding it afterwards shows that the refusal wrote
    // nothing.
    double v = -999;
    EXPECT_FALSE(ReadNumber(text, v)) << '"' << text << '"';
    EXPECT_EQ(v, -999) << text;
  }
}

// A VGA screen with the menu bar and the idle status bar, and the keys of one entry.
struct EntryScreen : ScriptedShell {
  MenuTree Tree;
  MenuBar* Bar = nullptr;
  explicit EntryScreen(std::string_view keys) : ScriptedShell(keys) {
    int16_t d = VGA;
    // ASSERT_TRUE returns from the function and cannot be used in a constructor, so a failed start
    // is only noted here.
    EXPECT_TRUE(StartGraphics(d));
    // The style must be set before the bar and the status line are drawn; StatusBand later
    // measures its height in the style then in force.
    SetTextStyleFor(d, HorizDir, TextKind::Large);
    Bar = BuildMenuTree(Tree, MenuPalette{}, d);
    DrawMenuBar(*Bar);
    ShowStatus(*Bar, "", true);
  }
};

TEST(EnterNumber, OffersTheValueWithTwoDecimalsAndReadsWhatTheUserLeaves) {
  struct Case {
    const char* What;
    double Old;
    const char* Keys;
    double Result;
    bool Changed;
  };
  // Esc empties the offered text first; without it Enter takes what is offered. Change is judged
  // by value, not by spelling: 1E1 equals the old 10 and is no change, whereas plain Enter on
  // 0.333 reads the offered 0.33 and is one. In "type  7" the second blank belongs to the typed
  // text.
  const Case cases[] = {
      {"Enter on the offered -10.00", -10, "key Enter", -10, false},
      {"0.333 is offered as 0.33", 0.333, "key Enter", 0.33, true},
      {"an exponent, upper-cased by the editor", 10, "key Esc\ntype 1.5e2\nkey Enter", 150, true},
      {"a sign", 10, "key Esc\ntype +7\nkey Enter", 7, true},
      {"a leading blank", 10, "key Esc\ntype  7\nkey Enter", 7, true},
      {"a trailing blank", 10, "key Esc\ntype 7 \nkey Enter", 10, false},
      {"a comma", 10, "key Esc\ntype 7,5\nkey Enter", 10, false},
      {"letters", 10, "key Esc\ntype abc\nkey Enter", 10, false},
      {"an exponent beyond 63", 10, "key Esc\ntype 1E64\nkey Enter", 10, false},
      {"an overflow", 10, "key Esc\ntype 1E60\nkey Enter", 10, false},
      {"cleared, then Enter", 10, "key Esc\nkey Enter", 10, false},
      {"cleared, then Esc", 10, "key Esc\nkey Esc", 10, false},
      {"the old value as 10", 10, "key Esc\ntype 10\nkey Enter", 10, false},
      {"the old value as 1E1", 10, "key Esc\ntype 1E1\nkey Enter", 10, false},
      {"the old value as 10.0", 10, "key Esc\ntype 10.0\nkey Enter", 10, false},
      {"a number below the range of reals", 10, "key Esc\ntype 1E-39\nkey Enter", 10, false},
      {"a negative one below it", 10, "key Esc\ntype -1E-50\nkey Enter", 10, false},
      {"the smallest real", 10, "key Esc\ntype 2.9E-39\nkey Enter", 2.9e-39, true},
      {"zero", 10, "key Esc\ntype 0\nkey Enter", 0, true},
  };
  for (const Case& c : cases) {
    EntryScreen screen(c.Keys);
    bool changed = !c.Changed;  // the entry must set it either way
    const double result = EnterNumber(*screen.Bar, "Enter X Minimum: ", c.Old, changed, false);
    EXPECT_DOUBLE_EQ(result, c.Result) << c.What;
    EXPECT_EQ(changed, c.Changed) << c.What;
    // A key left over would mean that the entry ended before its script did.
    EXPECT_TRUE(screen.Io->KeyBuffer().empty()) << c.What << ": every key was read";
  }
}

// The status band's pixels.
std::vector<int> StatusBand() { return RegionPixels(0, GetMaxY() - TextHeight(" ") - 1, GetMaxX(), GetMaxY()); }

TEST(EnterNumber, ClearsTheStatusBarUnlessAskedToKeepTheInputLine) {
  for (const bool keep : {false, true}) {
    EntryScreen screen("key Esc\ntype 42\nkey Enter");
    // Taken before the entry, while the idle text drawn by the constructor still stands, as the
    // picture both outcomes are measured against.
    const std::vector<int> idle = StatusBand();
    bool changed = false;
    EXPECT_EQ(EnterNumber(*screen.Bar, "Enter Start Angle: ", 0, changed, keep), 42);
    if (keep) {
      EXPECT_NE(StatusBand(), idle) << "the input line stands";
    } else {
      EXPECT_EQ(StatusBand(), idle) << "the idle text is back";
    }
  }
}

}  // namespace

namespace {

// Typed for X Maximum through the menus: a number below the range of reals is
// no number, and the value stays; the smallest real and 0 are taken.
TEST(EnterNumberInProgram, XMaximumKeepsItsValueForNumbersBelowTheRangeOfReals) {
  struct Case {
    const char* Typed;
    double XMax;
  };
  // 10 is the value X Maximum has at the start, so the rows that expect 10 are the refused ones.
  const Case cases[] = {{"1E-39", 10},   {"2.8E-39", 10}, {"1E-63", 10}, {"-1E-50", 10},
                        {"2.9E-39", 2.9e-39}, {"-2.9E-39", -2.9e-39}, {"0", 0}};
  for (const Case& c : cases) {
    // After the start, a and two x keys lead through the menus to the entry, and Esc clears the
    // offered value before the number is typed.
    const ProgramRun run = RunProgram(std::string("key Enter\nwait 100\nkey a\nkey x\nkey x\nkey Esc\ntype ") +
                                      c.Typed + "\nkey Enter\nidle\n");
    const ProgramSettings& s = run.Shell->Settings;
    // Exact equality is meant: the value must reach the settings as the very number typed, without
    // passing through the two-decimal text.
    EXPECT_EQ(s.Axis.XMax, c.XMax) << c.Typed;
    // The expected flag follows from the table: 2.9E-39 replaces 10 and sets it, 2.8E-39 leaves 10
    // and does not.
    EXPECT_EQ(s.EntryChanged != 0, c.XMax != 10) << c.Typed;
  }
}

}  // namespace

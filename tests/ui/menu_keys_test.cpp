/*
 * Checks how keys and mouse clicks become menu choices: the hot key table, hot letters, stepping
 * through and searching item lists, and hit tests on the bar and in an open pull-down. The
 * functions report through reference arguments, so the tests preset these to values that reveal
 * whether a call changed them. Mouse tests use two screens: the first only measures positions,
 * which are then written into the script that drives the second.
 */
#include "ui/menu_keys.h"

#include <gtest/gtest.h>

#include "core/keys.h"
#include "support/menu_fixture.h"

using menutest::LabelX;
using menutest::LabelY;
using menutest::MenuScreen;
using menutest::TestMenus;

// The function keys come in runs of ten, each mapped by a fixed distance: extended 59 to 68 become
// 100 to 109, and 104 to 113 become 1100 to 1109. Plain bytes 0 to 25 become 2000 plus the byte.
// Keys outside the table give -32767.
TEST(HotKeyCode, FollowsTheKeyTable) {
  struct Case {
    int key;
    bool extended;
    int code;
  } cases[] = {
      {AltLetterScanCode('G'), true, 1007}, {AltLetterScanCode('A'), true, 1001},
      {AltLetterScanCode('C'), true, 1003}, {AltLetterScanCode('Z'), true, 1026},
      {AltLetterScanCode('Q'), true, 1017}, {AltLetterScanCode('M'), true, 1013},
      {AltLetterScanCode('L'), true, 1012}, {AltLetterScanCode('P'), true, 1016},
      {26, true, 968},  // Alt+[
      {29, true, 968},  {39, true, 968},    {43, true, 968},
      {59, true, 100},  {68, true, 109},    {104, true, 1100}, {113, true, 1109},
      {94, true, 2100}, {103, true, 2109},  {84, true, 3100},  {93, true, 3109},
      {15, true, -32767}, {51, true, -32767}, {ScanRight, true, -32767}, {133, true, -32767},
      {1, false, 2001}, {0, false, 2000},   {25, false, 2025}, {13, false, 2013},
      {26, false, -32767}, {'a', false, -32767}, {'G', false, -32767}, {255, false, -32767},
  };
  for (const Case& c : cases) {
    // The cast is required, because brace initialisation does not accept an int variable for a
    // byte field.
    KeyEvent key{static_cast<uint8_t>(c.key), c.extended};
    EXPECT_EQ(HotKeyCode(key), c.code) << "key " << c.key << " extended " << c.extended;
  }
}

// GoogleTest builds a new fixture for each test, so changes to the menus do not carry over.
class MenuKeysTest : public ::testing::Test {
 protected:
  MenuKeysTest() : screen("") {}
  MenuScreen screen;
  TestMenus& m() { return *screen.Menus; }
  MenuItem* Root() { return screen.Bar().Root; }
};

TEST_F(MenuKeysTest, HotLetterIsTheUpperCasedCharacterAfterTheFirstTilde) {
  // A separate tree keeps these items out of the menus that the fixture owns.
  MenuTree t;
  struct Case {
    const char* text;
    // -1 means no hot letter, either because there is no tilde or because nothing follows it.
    int letter;
  } cases[] = {
      {"~g~raph", 'G'}, {"Graph ~O~ptions", 'O'}, {"E~x~it", 'X'}, {"A~n~gle: @RAD@ ~Z~", 'N'},
      {"No marks", -1}, {"ends in ~", -1},    {"~7~ days", '7'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HotLetter(*NewMenuItem(t, c.text, 1, 0, false, false, nullptr, nullptr)), c.letter) << c.text;
  }
  EXPECT_EQ(HotLetter(*Root()), ' ') << "the ~≡~ item answers to the space bar";
}

TEST_F(MenuKeysTest, MatchHotLetterIsCaseInsensitiveAndTurnsTheKeyIntoEnter) {
  struct Case {
    uint8_t key;
    int expectCode;  // 0: no match
  } cases[] = {{'g', 18}, {'G', 18}, {'m', 35}, {'q', 99}, {' ', 1}, {'z', 0}, {27, 0}, {255, 0}};
  for (const Case& c : cases) {
    // Reset for every key, so that a failed match shows as code 19 still being current.
    MenuItem* cur = Root()->Next->Next->Next;  // Axis Info
    KeyEvent key{c.key, false};
    MatchHotLetter(Root(), cur, key);
    if (c.expectCode == 0) {
      EXPECT_EQ(cur->Code, 19) << "key " << int(c.key);
      EXPECT_NE(key.Key, KeyEnter);
    } else {
      EXPECT_EQ(cur->Code, c.expectCode) << "key " << int(c.key);
      // On a match the key is replaced by Enter as well as the item being moved, so the caller can
      // handle it like an item chosen with the arrows.
      EXPECT_EQ(key.Key, KeyEnter);
    }
  }
  // The letter g belongs to item 18 on the bar, which is not in this list, so the current item
  // must stay.
  MenuItem* cur = m().Help->First;
  KeyEvent key{'g', false};
  MatchHotLetter(m().Help->First, cur, key);
  EXPECT_EQ(cur->Code, 5) << "only the given list is searched";
}

TEST_F(MenuKeysTest, NextAndPrevWrapAround) {
  MenuItem* first = Root();
  MenuItem* last = first;
  while (last->Next != nullptr) last = last->Next;
  // Stepping past either end comes out at the other, so a caller gets an item back without
  // checking for the end.
  EXPECT_EQ(NextItem(first, last), first);
  EXPECT_EQ(PrevItem(first, first), last);
  EXPECT_EQ(NextItem(first, first), first->Next);
  EXPECT_EQ(PrevItem(first, first->Next), first);
  EXPECT_EQ(PrevItem(first, last)->Next, last);

  MenuTree t;
  MenuItem* only = NewMenuItem(t, "~O~nly", 7, 0, false, false, nullptr, nullptr);
  // A single item is its own neighbour in both directions.
  EXPECT_EQ(NextItem(only, only), only);
  EXPECT_EQ(PrevItem(only, only), only);
}

TEST_F(MenuKeysTest, FindByCodeFallsBackToTheFirstItem) {
  EXPECT_EQ(FindByCode(Root(), 35)->Code, 35);
  EXPECT_EQ(FindByCode(Root(), 99)->Code, 99);
  // No item has code 77, so the search returns the first one instead of a null pointer.
  EXPECT_EQ(FindByCode(Root(), 77), Root());
  EXPECT_EQ(FindByCode(m().Axis->First, 0), m().Axis->First);
}

TEST_F(MenuKeysTest, FindHotKeySearchesClosedPullDownsDepthFirst) {
  struct Case {
    char letter;
    int code;
  } cases[] = {{'G', 18}, {'C', 36}, {'F', 49}, {'X', -5}, {'A', -5}};
  for (const Case& c : cases) {
    // The code is written only when an item is found, so -5 surviving the call means no match.
    int code = -5;
    FindHotKey(Root(), KeyEvent{static_cast<uint8_t>(AltLetterScanCode(c.letter)), true}, code);
    EXPECT_EQ(code, c.code) << "Alt+" << c.letter;
  }
  int code = -5;
  FindHotKey(Root(), KeyEvent{'g', false}, code);
  EXPECT_EQ(code, -5) << "a plain letter is no hot key";

  // A deeper item found before a later top-level item with the same hot key.
  MenuTree t;
  // Both items carry 1007, the code for Alt+G. The search goes into Head's submenu before moving
  // on to the next item, so it meets Deep, code 3, before Later, code 2.
  MenuItem* later = NewMenuItem(t, "Later", 2, 1007, false, false, nullptr, nullptr);
  Menu* sub = NewMenu(t, 0, NewMenuItem(t, "Deep", 3, 1007, false, false, nullptr, nullptr));
  MenuItem* head = NewMenuItem(t, "Head", 1, 0, false, false, sub, later);
  code = 0;
  FindHotKey(head, KeyEvent{static_cast<uint8_t>(AltLetterScanCode('G')), true}, code);
  EXPECT_EQ(code, 3);
}

TEST(MenuReadKey, RightButtonReadsAsEscAndWinsOverAKey) {
  // Both inputs are scripted, but the right button must be reported first.
  MenuScreen screen("press right\nkey a\n");
  EXPECT_TRUE(MenuKeyPressed());
  EXPECT_EQ(MenuReadKey(), KeyEsc);
}

TEST(MenuReadKey, ExtendedKeyArrivesAsZeroThenScanCode) {
  MenuScreen screen("key Alt+G\n");
  ASSERT_TRUE(MenuKeyPressed());
  // An extended key takes two reads: a zero first, then the scan code. A caller that stops after
  // the zero would take the scan code for a separate key.
  EXPECT_EQ(MenuReadKey(), 0);
  EXPECT_EQ(MenuReadKey(), AltLetterScanCode('G'));
  EXPECT_TRUE(MouseCursorVisible()) << "a key read shows the pointer";
}

TEST(MouseOnBar, HitsLabelsOnlyWithTheLeftButtonOrWhenForced) {
  struct Case {
    const char* pointer;  // "x y"
    bool pressed;
    // Force makes the pointer position count even though no button is down.
    bool force;
    int expectCode;  // 0: missed
  } cases[] = {
      {"misc", true, false, 35}, {"misc", false, false, 0}, {"misc", false, true, 35},
      {"below", true, false, 0}, {"right", true, false, 0}, {"quit", true, false, 99},
  };
  for (const Case& c : cases) {
    // This screen only supplies coordinates. They can be used in the next one because both lay out
    // the same menus.
    MenuScreen screen("");
    MenuBar& bar = screen.Bar();
    const std::string which = c.pointer;
    int x = LabelX(bar, which == "quit" ? 99 : 35);
    int y = LabelY();
    // The first row below the bar when a label is as tall as a blank: at a height of 8 the bar
    // ends at row 10 and this is row 11.
    if (which == "below") y = TextHeight(" ") + 3;
    if (which == "right") x = GetMaxX() - 2;
    std::string script = "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
    if (c.pressed) script += "press left\n";
    MenuScreen run(script);
    MenuItem* cur = run.Bar().Root;
    bool pendingEnter = false;
    bool missed = false;
    MouseOnBar(run.Bar(), cur, pendingEnter, missed, c.force);
    EXPECT_EQ(missed, c.expectCode == 0) << which;
    EXPECT_EQ(pendingEnter, c.expectCode != 0) << which;
    // A miss must leave the current item alone, which here is the first one, code 1.
    EXPECT_EQ(cur->Code, c.expectCode == 0 ? 1 : c.expectCode) << which;
  }
}

TEST(MouseOnBar, SharedBoundaryGoesToTheRightHandLabel) {
  MenuScreen probe("");
  MenuBar& bar = probe.Bar();
  // Labels are two blanks apart and each one's area reaches one blank outwards, so neighbouring
  // areas meet here. With a label at 200 and a blank of 8, column 191 belongs to the left label
  // and 192 to the right one.
  const int boundary = BarItemX(bar.Root, 35) - TextWidth(" ");
  struct Case {
    int dx;
    int code;
  } cases[] = {{-1, 18}, {0, 35}, {1, 35}};
  for (const Case& c : cases) {
    MenuScreen run("move " + std::to_string(boundary + c.dx) + " 2\npress left\n");
    MenuItem* cur = run.Bar().Root;
    bool pendingEnter = false;
    // Starts as true, so the check below proves that a hit clears it.
    bool missed = true;
    MouseOnBar(run.Bar(), cur, pendingEnter, missed, false);
    EXPECT_FALSE(missed);
    EXPECT_EQ(cur->Code, c.code) << "dx " << c.dx;
  }
}

namespace {

struct PullDownProbe {
  int x = 0;
  int y = 0;
};

// Opens Misc below its label and gives points over its second item, over its
// frame and over its first item's row outside the item columns.
void OpenMisc(MenuBar& bar, Menu& misc) {
  // Position first, then open. Both the measuring screen and the scripted one use this helper, so
  // points computed on one are valid on the other.
  misc.X = static_cast<int16_t>(BarItemX(bar.Root, 35) - TextWidth(" "));
  misc.Y = static_cast<int16_t>(TextHeight(" ") + 3);
  OpenPullDown(bar, misc);
}

}  // namespace

TEST(MouseInPullDown, PicksTheItemUnderThePointerOrRecordsAnOutsideClick) {
  MenuScreen probe("");
  OpenMisc(probe.Bar(), *probe.Menus->Misc);
  const Menu& misc = *probe.Menus->Misc;
  // Left and right are both inside the clickable columns; one pixel further out on either side is
  // frame and counts as outside, although it lies within the box.
  const int left = misc.X + TextWidth(" ");
  const int right = misc.X + TextWidth("   ") + ItemsWidth(misc.First);
  const int firstTop = misc.Y + TextHeight(" ");
  const std::string firstLabel = StripMarks(misc.First->Text);
  // The second item begins one text height below the first.
  const int secondTop = firstTop + TextHeight(" " + firstLabel + " ");
  struct Case {
    const char* what;
    PullDownProbe at;
    bool pressed;
    int expectCode;  // 0: outside click, -1: nothing happens
  } cases[] = {
      {"second item", {left + 3, secondTop + 1}, true, 49},
      {"first item, left edge", {left, firstTop}, true, 36},
      {"first item, right edge", {right, firstTop + TextHeight(firstLabel)}, true, 36},
      {"frame left of the items", {left - 1, firstTop + 1}, true, 0},
      {"frame right of the items", {right + 1, firstTop + 1}, true, 0},
      {"graph area", {300, 400}, true, 0},
      {"second item, no button", {left + 3, secondTop + 1}, false, -1},
  };
  for (const Case& c : cases) {
    std::string script = "move " + std::to_string(c.at.x) + " " + std::to_string(c.at.y) + "\n";
    if (c.pressed) script += "press left\n";
    MenuScreen run(script);
    Menu& menu = *run.Menus->Misc;
    OpenMisc(run.Bar(), menu);
    MenuItem* cur = menu.First;
    bool hit = false;
    // An ordinary key, so the three outcomes can be told apart: cleared by a hit, turned into Esc
    // by an outside click, or left alone without a button.
    KeyEvent key{'x', false};
    MouseInPullDown(run.Bar(), menu, cur, hit, key, false);
    if (c.expectCode > 0) {
      EXPECT_TRUE(hit) << c.what;
      EXPECT_EQ(cur->Code, c.expectCode) << c.what;
      EXPECT_EQ(key.Key, NoKeyByte) << c.what;
      EXPECT_FALSE(run.Bar().OutsideClick.Pending) << c.what;
    } else if (c.expectCode == 0) {
      EXPECT_FALSE(hit) << c.what;
      EXPECT_EQ(key.Key, KeyEsc) << c.what;
      EXPECT_FALSE(key.Extended) << c.what;
      // The click position is stored along with the Esc, so it is still known once the menu has
      // closed.
      EXPECT_TRUE(run.Bar().OutsideClick.Pending) << c.what;
      EXPECT_EQ(run.Bar().OutsideClick.X, c.at.x) << c.what;
      EXPECT_EQ(run.Bar().OutsideClick.Y, c.at.y) << c.what;
    } else {
      EXPECT_FALSE(hit) << c.what;
      EXPECT_EQ(key.Key, 'x') << c.what;
      EXPECT_FALSE(run.Bar().OutsideClick.Pending) << c.what;
    }
  }
}

// The menu tree: the bar, the pull-downs, the colour lists and the hot keys.
#include <functional>
#include <map>
#include <set>

#include "app/menu_tree.h"
#include "support/app_test_support.h"

namespace {

// Compares a freshly built menu tree with tables of expected codes, texts, flags and keys. Items
// are linked by Next within a menu and by SubMenu down to the next level; this function lists one
// level in display order, while Walk visits the whole tree and Find uses it to reach an item by
// code. The codes are the common key: a table names an opener by its code and then lists what
// hangs below it. A null first item gives an empty list.
std::vector<const MenuItem*> ItemsOf(const MenuItem* first) {
  std::vector<const MenuItem*> items;
  for (const MenuItem* i = first; i != nullptr; i = i->Next) items.push_back(i);
  return items;
}

// Every item of the tree, depth first.
void Walk(const MenuItem* first, const std::function<void(const MenuItem&)>& visit) {
  for (const MenuItem* i = first; i != nullptr; i = i->Next) {
    visit(*i);
    if (i->SubMenu != nullptr) Walk(i->SubMenu->First, visit);
  }
}

// Gives the first match in depth-first order, or null. The walk cannot be stopped, so the null
// test keeps a later duplicate from replacing the first match.
const MenuItem* Find(const MenuItem* root, int code) {
  const MenuItem* found = nullptr;
  Walk(root, [&](const MenuItem& i) {
    if (i.Code == code && found == nullptr) found = &i;
  });
  return found;
}

struct Built {
  MenuTree Tree;
  MenuBar* Bar = nullptr;
  explicit Built(int16_t driver = VGA, MenuPalette palette = {}) {
    Bar = BuildMenuTree(Tree, palette, driver);
  }
};

TEST(MenuTree, TheBarHoldsItsEightLabelsInOrder) {
  struct Expected {
    std::string Text;
    int Code, KeyCode, Close, Reopen;
    bool HasPullDown;
  };
  // In this table an item with a pull-down has key code 0, and the two hot keys belong to items
  // that act directly. The first label is built from a character code because the character lies
  // outside ASCII.
  const std::vector<Expected> expected = {
      {std::string("~") + static_cast<char>(240) + "~", 1, 0, 1, 0, true},
      {"Graph ~O~ptions", 13, 0, 1, 0, true},
      {"~G~raph", 18, 1007, 1, 0, false},
      {"~E~nter Equation", 17, 1005, 1, 0, false},
      {"~A~xis Info", 19, 0, 1, 0, true},
      {"~M~isc.", 35, 0, 0, 0, true},
      {"~H~ardware", 50, 0, 0, 0, true},
      {"E~x~it", 55, 0, 1, 1, false},
  };
  Built b;
  const auto items = ItemsOf(b.Bar->Root);
  // A different count must end the test here, since the loop uses the same index for both lists.
  ASSERT_EQ(items.size(), expected.size());
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]->Text, expected[i].Text);
    EXPECT_EQ(items[i]->Code, expected[i].Code);
    EXPECT_EQ(items[i]->KeyCode, expected[i].KeyCode) << expected[i].Text;
    EXPECT_EQ(items[i]->CloseMenu, expected[i].Close) << expected[i].Text;
    EXPECT_EQ(items[i]->Reopen, expected[i].Reopen) << expected[i].Text;
    EXPECT_EQ(items[i]->SubMenu != nullptr, expected[i].HasPullDown) << expected[i].Text;
  }
}

TEST(MenuTree, TheBarStartsOnEnterEquationWithThePaletteAndTheDriversOffset) {
  struct Case {
    int16_t Driver;
    int Offset;
  };
  for (const Case c : {Case{VGA, -3}, Case{EGA, -2}, Case{CGA, 1}}) {
    // Six different colours, so that a palette stored in the wrong order shows in the first or
    // last member.
    Built b(c.Driver, MenuPalette{1, 2, 3, 4, 5, 6});
    EXPECT_EQ(b.Bar->TextOffset, c.Offset);
    EXPECT_EQ(b.Bar->CurrentCode, 17);
    EXPECT_EQ(b.Bar->MenuColors.MenuBackground, 1);
    EXPECT_EQ(b.Bar->MenuColors.StatusBackground, 6);
  }
}

TEST(MenuTree, PullDownsHoldTheirItemsInOrder) {
  struct Case {
    int Opener;
    std::vector<int> Codes;
    int Close, Reopen;  // -1: mixed, checked elsewhere
  };
  // Openers may themselves lie in a pull-down: 1 leads to 2 and on to 3 to 9, and 35 leads to 45
  // and on to the menu colours. The order is that of display, not of the codes, as 49 before 48
  // shows.
  const Case cases[] = {
      {1, {2, 10, 12}, -1, -1},
      {2, {3, 4, 5, 6, 7, 8, 9}, 0, 1},
      {13, {14, 15, 16}, 1, 0},
      {19, {20, 24, 28, 32, 33, 34}, 0, -1},
      {20, {21, 22, 23}, 0, 1},
      {24, {25, 26, 27}, 0, 1},
      {28, {29, 30, 31}, 0, 1},
      {35, {36, 37, 46, 38, 45, 47, 49, 48, 54}, -1, 0},
      {45, {41, 42, 43, 44, 39, 40}, 1, 0},
      {50, {51, 52, 53}, 1, 0},
  };
  Built b;
  for (const Case& c : cases) {
    const MenuItem* opener = Find(b.Bar->Root, c.Opener);
    ASSERT_NE(opener, nullptr);
    ASSERT_NE(opener->SubMenu, nullptr) << c.Opener;
    // A new tree remembers no choice yet in these menus.
    EXPECT_EQ(opener->SubMenu->LastCode, 0);
    std::vector<int> codes;
    for (const MenuItem* i : ItemsOf(opener->SubMenu->First)) {
      codes.push_back(i->Code);
      if (c.Close >= 0) {
        EXPECT_EQ(i->CloseMenu, c.Close) << i->Text;
      }
      if (c.Reopen >= 0) {
        EXPECT_EQ(i->Reopen, c.Reopen) << i->Text;
      }
    }
    // Comparing the whole list catches a missing, an extra and a misplaced item alike.
    EXPECT_EQ(codes, c.Codes) << "pull-down of " << c.Opener;
  }
}

TEST(MenuTree, ItemsKeepTheirExactTexts) {
  struct Case {
    int Code;
    const char* Text;
  };
  // The value items still carry bare labels ending in a colon, because no settings have been
  // written into the tree. Blanks, tildes and at signs are part of the comparison.
  const Case cases[] = {
      {21, "X Mi~n~imum Value :"},     {31, "Z ~A~xis Intervals :"},  {32, "D~o~ts :"},
      {34, "~S~ample Interval :"},     {36, "~C~lear Graph  @Alt+C@"}, {49, "~F~unction List  @Alt+F"},
      {48, "A~n~gle Measurement: @RAD@"}, {54, "B~r~ain-Storming  @Alt+L"}, {40, "S~t~atus Bar BackGround >"},
      {44, "Menu H~i~Light 2 Color >"}, {12, "~D~efault Settings"},      {53, "~C~GA Graphics"},
  };
  Built b;
  for (const Case& c : cases) {
    const MenuItem* item = Find(b.Bar->Root, c.Code);
    ASSERT_NE(item, nullptr) << c.Code;
    EXPECT_EQ(item->Text, c.Text);
  }
}

TEST(MenuTree, ColourListsOfferSixteenColoursFromTheirBase) {
  struct Case {
    int Opener;
    const char* First;
    int Base;
  };
  // Each list takes sixteen codes from its base, so 56 covers 56 to 71 and the next begins at 72.
  // The last runs from 187 to 202.
  const Case cases[] = {{37, "Background", 56},  {46, "Black", 72},       {42, "Background", 88},
                        {41, "Background", 104}, {43, "Background", 120}, {44, "Background", 136},
                        {39, "Background", 153}, {40, "Background", 171}, {38, "Black", 187}};
  // Colour 0 has no common name: it reads Background or Black depending on the list. The null
  // entry holds its place and is not compared.
  const char* names[] = {nullptr,     "Blue",       "Green",     "Cyan",     "Red",          "Magenta",
                         "Brown",     "LightGray",  "DarkGray",  "LightBlue", "LightGreen",  "LightCyan",
                         "LightRed",  "LightMagenta", "Yellow",  "White"};
  Built b;
  for (const Case& c : cases) {
    const MenuItem* opener = Find(b.Bar->Root, c.Opener);
    ASSERT_NE(opener, nullptr);
    ASSERT_NE(opener->SubMenu, nullptr);
    const auto items = ItemsOf(opener->SubMenu->First);
    ASSERT_EQ(items.size(), 16u) << c.Opener;
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(items[i]->Code, c.Base + i);
      EXPECT_EQ(items[i]->Text, i == 0 ? c.First : names[i]);
      EXPECT_TRUE(items[i]->CloseMenu);
      EXPECT_FALSE(items[i]->Reopen);
      EXPECT_EQ(items[i]->KeyCode, 0);
    }
  }
}

TEST(MenuTree, EachCodeStandsForOneItemAndTheHotKeysForTheirCommands) {
  Built b;
  // A multiset keeps duplicates, so a code given to two items is counted as 2 and fails below.
  std::multiset<int> codes;
  std::map<int, int> hotKeys;
  Walk(b.Bar->Root, [&](const MenuItem& i) {
    codes.insert(i.Code);
    if (i.KeyCode != 0) hotKeys[i.KeyCode] = i.Code;
  });
  for (int code : {152, 169, 170, 11, 0}) EXPECT_EQ(codes.count(code), 0u) << code;
  // Codes 1 to 202 less the four gaps leave 198 codes, and each must occur exactly once. The gaps
  // at 152, 169 and 170 lie between colour lists.
  for (int code = 1; code <= 202; ++code) {
    if (code == 152 || code == 169 || code == 170 || code == 11) continue;
    EXPECT_EQ(codes.count(code), 1u) << code;
  }
  // The whole map is compared, so a hot key on any further item fails too. Key 1003, for example,
  // belongs to item 36, whose text names Alt+C.
  EXPECT_EQ(hotKeys, (std::map<int, int>{{1003, 36}, {1005, 17}, {1006, 49}, {1007, 18}, {1012, 54}}));
}

}  // namespace

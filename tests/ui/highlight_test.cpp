/*
 * Drives the highlight calls for the bar and for pull-downs and judges them by the pixels they
 * leave. Small helpers work out where a band must lie; the tests then count inverted rows and
 * compare whole-screen snapshots from before and after. A script given to MenuScreen supplies keys
 * and mouse presses, so a test can interrupt the growing band at a chosen point.
 */
#include "ui/highlight.h"

#include <gtest/gtest.h>

#include "core/keys.h"
#include "support/menu_fixture.h"

using kurvex_test::CountDifferences;
using menutest::MenuScreen;

namespace {

// X0 is the leftmost column, so X0 - 1 must stay untouched; the last row is Top + Rows - 1.
struct BandGeometry {
  int X0 = 0;
  int Top = 0;  // first row of the band
  int Rows = 0;
};

// The band starts one blank left of the label, in the gap between labels. For a line height of 8
// it covers nine rows, 1 to 9.
BandGeometry BarBand(const MenuBar& bar, const MenuItem& item) {
  return {BarItemX(bar.Root, item.Code) - TextWidth(" "), 1, LineHeight(bar.Root) + 1};
}

// ItemY already counts from menu.Y, so only the blank's height above the first item and one more
// row are added here.
BandGeometry MenuBand(const Menu& menu, const MenuItem& item) {
  return {menu.X + TextWidth(" "), TextHeight(" ") + ItemY(menu, &item) + 1, LineHeight(menu.First)};
}

// Samples column X0 alone and takes colour 0 as inverted. A row flipped twice reads as background
// again, so a full count also rules out rows drawn an even number of times.
int InvertedRows(const BandGeometry& band) {
  int n = 0;
  for (int r = 0; r < band.Rows; ++r) n += GetPixel(band.X0, band.Top + r) == 0 ? 1 : 0;
  return n;
}

// The code must be in the list, because the walk stops only at a match.
MenuItem& BarItem(MenuBar& bar, int code) {
  MenuItem* p = bar.Root;
  while (p->Code != code) p = p->Next;
  return *p;
}

// Lines the box up with the left edge of the bar band. The corner must be set before OpenPullDown,
// which draws the box there.
void OpenBelow(MenuBar& bar, Menu& menu, int barCode) {
  menu.X = static_cast<int16_t>(BarItemX(bar.Root, barCode) - TextWidth(" "));
  menu.Y = static_cast<int16_t>(TextHeight(" ") + 3);
  OpenPullDown(bar, menu);
}

}  // namespace

// The parameter is the graphics driver that MenuScreen starts with.
class BandInEveryMode : public ::testing::TestWithParam<int> {};

TEST_P(BandInEveryMode, BarBandCoversItsRowsOnceAndRemovingRestoresEveryPixel) {
  MenuScreen screen("", GetParam());
  MenuBar& bar = screen.Bar();
  MenuItem& misc = BarItem(bar, 35);
  const BandGeometry band = BarBand(bar, misc);
  const auto before = screen.Screen();
  // Starts with a real key, so finding NoKeyByte afterwards proves that the call wrote to it.
  KeyEvent key{'x', false};

  HighlightBarItem(bar, misc, true, key);
  EXPECT_EQ(key.Key, NoKeyByte) << "no key was waiting";
  EXPECT_EQ(InvertedRows(band), band.Rows) << "every row of the band drawn exactly once";
  EXPECT_NE(GetPixel(band.X0, band.Top + band.Rows), 0) << "the row below the band is untouched";
  EXPECT_NE(GetPixel(band.X0, 0), 0) << "row 0 is untouched";
  EXPECT_NE(GetPixel(band.X0 - 1, band.Top), 0) << "nothing left of the band";
  EXPECT_EQ(GetPixel(band.X0 + 1, band.Top), 0);

  HighlightBarItem(bar, misc, false, key);
  EXPECT_EQ(CountDifferences(screen.Screen(), before), 0);
  // Inverting blindly here would bring the band back, so removal has to depend on what is on the
  // screen.
  HighlightBarItem(bar, misc, false, key);
  EXPECT_EQ(CountDifferences(screen.Screen(), before), 0) << "removing twice changes nothing";
  EXPECT_EQ(screen.Plat.Graphics.WriteMode, CopyPut) << "the standing write mode is put back";
}

TEST_P(BandInEveryMode, PullDownBandDrawnTwiceCancelsAndRemovingWhatIsNotThereIsSafe) {
  MenuScreen screen("", GetParam());
  MenuBar& bar = screen.Bar();
  Menu& misc = *screen.Menus->Misc;
  OpenBelow(bar, misc, 35);
  MenuItem& second = *misc.First->Next;
  const BandGeometry band = MenuBand(misc, second);
  // Taken with the box already open, so that the differences counted below come from the band
  // alone.
  const auto before = screen.Screen();
  KeyEvent key;

  HighlightMenuItem(bar, misc, second, false, key);
  EXPECT_EQ(CountDifferences(screen.Screen(), before), 0) << "removing a band that is not drawn";

  HighlightMenuItem(bar, misc, second, true, key);
  EXPECT_EQ(InvertedRows(band), band.Rows);
  EXPECT_NE(GetPixel(band.X0, band.Top - 1), 0) << "the row above is untouched";
  EXPECT_NE(GetPixel(band.X0, band.Top + band.Rows), 0) << "the row below is untouched";
  // The band leaves one blank free on either side of the box. With X 100, a blank of 8 and a
  // widest item of 80, it runs from 108 to 204 in a box ending at 212.
  const int right = misc.X + TextWidth("   ") + ItemsWidth(misc.First);
  EXPECT_EQ(GetPixel(right, band.Top), 0) << "the band reaches the right column";
  EXPECT_NE(GetPixel(right + 1, band.Top), 0);

  HighlightMenuItem(bar, misc, second, true, key);
  EXPECT_EQ(CountDifferences(screen.Screen(), before), 0) << "exclusive-or: drawing twice removes it";
}

INSTANTIATE_TEST_SUITE_P(Modes, BandInEveryMode, ::testing::Values(VGA, EGA, CGA));

TEST(HighlightBand, ArrowKeyCutsTheAnimationShortAndThePartialBandRemovesCleanly) {
  struct Case {
    const char* key;
    uint8_t code;
    bool extended;
    bool cuts;
  } cases[] = {
      {"Right", ScanRight, true, true},
      {"Left", ScanLeft, true, true},
      {"Down", ScanDown, true, false},  // not an arrow of the bar
      {"a", 'a', false, false},
      {"Esc", KeyEsc, false, false},
  };
  for (const Case& c : cases) {
    // The key comes a few steps into the animation.
    MenuScreen screen(std::string("wait 8\nkey ") + c.key + "\n");
    MenuBar& bar = screen.Bar();
    MenuItem& misc = BarItem(bar, 35);
    const BandGeometry band = BarBand(bar, misc);
    const auto before = screen.Screen();
    KeyEvent key;
    HighlightBarItem(bar, misc, true, key);
    EXPECT_EQ(key.Key, c.code) << c.key;
    EXPECT_EQ(key.Extended, c.extended) << c.key;
    const int rows = InvertedRows(band);
    if (c.cuts) {
      // The wait in the script lets some rows appear before the key, so the count must lie
      // strictly between none and all.
      EXPECT_GT(rows, 0) << c.key;
      EXPECT_LT(rows, band.Rows) << c.key << ": the rest of the band stays undrawn";
    } else {
      EXPECT_EQ(rows, band.Rows) << c.key << ": the animation runs to its end";
    }
    EXPECT_EQ(screen.Plat.Graphics.WriteMode, CopyPut) << c.key;
    // Only the rows already inverted may be flipped back; flipping the full height would draw the
    // missing ones.
    HighlightBarItem(bar, misc, false, key);
    EXPECT_EQ(CountDifferences(screen.Screen(), before), 0) << c.key;
  }
}

TEST(HighlightBand, UpAndDownCutAPullDownBand) {
  for (const char* name : {"Up", "Down"}) {
    // With no wait before the key even an empty band is possible, so only the upper limit is
    // checked below.
    MenuScreen screen(std::string("key ") + name + "\n");
    MenuBar& bar = screen.Bar();
    Menu& misc = *screen.Menus->Misc;
    OpenBelow(bar, misc, 35);
    KeyEvent key;
    HighlightMenuItem(bar, misc, *misc.First, true, key);
    EXPECT_TRUE(key.Extended) << name;
    EXPECT_LT(InvertedRows(MenuBand(misc, *misc.First)), LineHeight(misc.First)) << name;
  }
}

TEST(HighlightBand, AnimationTakesAShortVisibleTime) {
  MenuScreen screen("");
  MenuBar& bar = screen.Bar();
  const uint64_t start = NowMs();
  KeyEvent key;
  HighlightBarItem(bar, BarItem(bar, 35), true, key);
  const uint64_t growMs = NowMs() - start;
  EXPECT_GE(growMs, 10u);
  EXPECT_LE(growMs, 80u);
  const uint64_t removeStart = NowMs();
  HighlightBarItem(bar, BarItem(bar, 35), false, key);
  EXPECT_LT(NowMs() - removeStart, 5u) << "removing is not animated";
}

TEST(NoBarHighlight, LooksForTheMenuTextColourOnRowOne) {
  MenuScreen screen("");
  MenuBar& bar = screen.Bar();
  SetFillStyle(SolidFill, bar.MenuColors.MenuBackground);
  // Wipes the labels as well, which would otherwise leave text colour on row 1.
  Bar(0, 0, GetMaxX(), 3);
  EXPECT_TRUE(NoBarHighlight(bar));
  // The last column shows that the search reaches the right edge.
  PutPixel(GetMaxX(), 1, bar.MenuColors.MenuText);
  EXPECT_FALSE(NoBarHighlight(bar));
  PutPixel(GetMaxX(), 1, bar.MenuColors.MenuBackground);
  PutPixel(5, 2, bar.MenuColors.MenuText);
  PutPixel(5, 0, bar.MenuColors.MenuText);
  EXPECT_TRUE(NoBarHighlight(bar)) << "only row 1 counts";
}

TEST(HighlightBand, LeftButtonDuringTheAnimationFinishesItAtOnce) {
  MenuScreen calm("");
  KeyEvent key;
  uint64_t start = NowMs();
  HighlightBarItem(calm.Bar(), BarItem(calm.Bar(), 35), true, key);
  // The undisturbed time is the yardstick: if it is 40 ms, the clicked run must take less than 20.
  const uint64_t calmMs = NowMs() - start;

  MenuScreen clicked("wait 4\npress left\n");
  MenuBar& bar = clicked.Bar();
  const BandGeometry band = BarBand(bar, BarItem(bar, 35));
  start = NowMs();
  HighlightBarItem(bar, BarItem(bar, 35), true, key);
  EXPECT_LT(NowMs() - start, calmMs / 2) << "the runner gets to the click while the button is down";
  EXPECT_EQ(InvertedRows(band), band.Rows) << "the band is complete";
  EXPECT_EQ(key.Key, NoKeyByte);
  // The button still reads as held, so the click remains there for the code that polls the mouse
  // next.
  EXPECT_EQ(MouseButtonState(), 1);
}

/*
 * Checks the menu records, the label and item positions computed from them, and the drawing of the
 * bar and of pull-down boxes. Drawing is tested in two ways: a snapshot over a filled pattern
 * shows what was touched and whether closing restores it, and a second Screen is painted by hand
 * for comparison. The graphics calls name no screen, so results must be captured before that
 * second Screen is built. Opening a box may move its corner, so the tests read X and Y again
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/graph.h"
#include "ui/marked_text.h"
#include "ui/menu.h"
#include "support/ui_screen.h"

namespace {

using uitest::Screen;

// A pull-down of three items, built from the last item backwards.
Menu* ThreeItems(MenuTree& tree) {
  // NewMenuItem takes the following item as its last argument, so that item must exist first. The
  // finished list reads Smart Connecting, Plot Points, Clear Window.
  MenuItem* c = NewMenuItem(tree, "~C~lear Window", 36, 0, false, false, nullptr, nullptr);
  MenuItem* b = NewMenuItem(tree, "Plot ~P~oints", 22, 0, true, false, nullptr, c);
  MenuItem* a = NewMenuItem(tree, "@Sm@art Connecting", 20, 0, false, true, nullptr, b);
  return NewMenu(tree, 0, a);
}

// Two blanks on either side of the widest item. This is the distance between opposite corners,
// both of which belong to the box, so it spans one column more than this.
int BoxWidth(const Menu& m) { return ItemsWidth(m.First) + TextWidth("    "); }
// One blank's height above the items and one below, again measured from corner to corner.
int BoxHeight(const Menu& m) { return ItemsHeight(m.First) + 2 * TextHeight(" "); }

TEST(MenuRecords, ConstructorsFillEveryField) {
  MenuTree tree;
  Menu sub;
  // The text has 34 characters, four more than a record keeps.
  MenuItem* last = NewMenuItem(tree, "0123456789012345678901234567890123", 40, 0x2200, true, false,
                               &sub, nullptr);
  MenuItem* first = NewMenuItem(tree, "~F~ile", 17, 0, false, true, nullptr, last);
  EXPECT_EQ(last->Text, "012345678901234567890123456789");  // cut to 30 characters
  EXPECT_EQ(last->Code, 40);
  EXPECT_EQ(last->KeyCode, 0x2200);
  EXPECT_TRUE(last->CloseMenu);
  EXPECT_FALSE(last->Reopen);
  EXPECT_EQ(last->SubMenu, &sub);
  EXPECT_EQ(last->Next, nullptr);
  EXPECT_EQ(first->Next, last);
  EXPECT_TRUE(first->Reopen);

  Menu* menu = NewMenu(tree, 0x1234, first);
  // Only the low byte of the code is kept: 0x1234 becomes 0x34.
  EXPECT_EQ(menu->LastCode, 0x34);
  EXPECT_EQ(menu->SavedSize, 0);
  EXPECT_EQ(menu->SavedImage, nullptr);
  EXPECT_EQ(menu->First, first);

  MenuPalette palette;
  palette.MenuBackground = 3;
  palette.StatusBackground = 9;
  MenuBar* bar = NewMenuBar(tree, palette, -3, 17, first);
  EXPECT_EQ(bar->MenuColors.MenuBackground, 3);
  EXPECT_EQ(bar->MenuColors.StatusBackground, 9);
  // A negative offset must keep its sign, as it is added to the row where labels are drawn.
  EXPECT_EQ(bar->TextOffset, -3);
  EXPECT_EQ(bar->CurrentCode, 17);
  EXPECT_EQ(bar->State, MenuState::Closed);
  EXPECT_EQ(bar->Root, first);
}

// Menus and items refer to one another by plain pointers, so the tree's storage must not move
// existing records when it grows. Comparing the address of the front record shows this directly.
TEST(MenuRecords, RecordsStayPutWhileTheTreeGrows) {
  MenuTree tree;
  MenuItem* first = NewMenuItem(tree, "First", 1, 0, false, false, nullptr, nullptr);
  Menu* menu = NewMenu(tree, 0, first);
  for (int i = 0; i < 500; ++i) {
    NewMenuItem(tree, "More", 100 + i, 0, false, false, nullptr, nullptr);
    NewMenu(tree, 0, nullptr);
  }
  EXPECT_EQ(first->Text, "First");
  EXPECT_EQ(menu->First, first);
  EXPECT_EQ(&tree.Items.front(), first);
}

TEST(MenuGeometry, BarLabelsAreTwoBlanksApart) {
  Screen screen(VGA);
  MenuTree& tree = screen.Tree();
  MenuItem* c = NewMenuItem(tree, "~Q~uit", 3, 0, false, false, nullptr, nullptr);
  MenuItem* b = NewMenuItem(tree, "@G@raph", 2, 0, false, false, nullptr, c);
  MenuItem* a = NewMenuItem(tree, "~F~ile", 1, 0, false, false, nullptr, b);
  // The same two blanks stand before the first label and between labels. If each character were 8
  // pixels wide, File would start at 16, Graph at 16 + 32 + 16 = 64 and Quit at 64 + 40 + 16 =
  // 120.
  const int gap = TextWidth("  ");
  EXPECT_EQ(BarItemX(a, 1), gap);
  EXPECT_EQ(BarItemX(a, 2), gap + TextWidth("File") + gap);
  EXPECT_EQ(BarItemX(a, 3), gap + TextWidth("File") + gap + TextWidth("Graph") + gap);
  // Widths are compared without the colour marks, which take no room on the screen.
  EXPECT_EQ(ItemsWidth(a), std::max({TextWidth("File"), TextWidth("Graph"), TextWidth("Quit")}));
  EXPECT_EQ(ItemsHeight(a), TextHeight("~F~ile") + TextHeight("@G@raph") + TextHeight("~Q~uit"));
  EXPECT_EQ(LineHeight(a), TextHeight("File"));

  Menu* menu = NewMenu(tree, 0, a);
  menu->Y = 30;
  // ItemY leaves out the blank's height above the first item; code that needs the drawn row has to
  // add it.
  EXPECT_EQ(ItemY(*menu, a), 30);
  EXPECT_EQ(ItemY(*menu, c), 30 + TextHeight("~F~ile") + TextHeight("@G@raph"));
}

TEST(MenuBarDrawing, FillsTheBarAcrossTheScreenAndForgetsAnOutsideClick) {
  for (const uitest::Mode& mode : uitest::AllModes) {
    Screen screen(mode.Driver);
    MenuTree& tree = screen.Tree();
    MenuItem* b = NewMenuItem(tree, "~G~raph", 18, 0, false, false, nullptr, nullptr);
    MenuItem* a = NewMenuItem(tree, "~F~ile", 17, 0, false, false, nullptr, b);
    MenuBar& bar = screen.Bar();
    bar.Root = a;
    bar.OutsideClick = {true, 5, 6};
    // A pattern makes untouched pixels recognisable; on a plain screen, stray background fill
    // could go unnoticed.
    uitest::FillPattern(0, 0, GetMaxX(), GetMaxY());
    const uitest::Snapshot before = uitest::TakeScreen();

    DrawMenuBar(bar);
    EXPECT_FALSE(bar.OutsideClick.Pending) << mode.Name;
    // The last row of the bar, inclusive: a line height of 8 gives rows 0 to 10.
    const int bottom = LineHeight(a) + 2;
    const MenuPalette& p = bar.MenuColors;
    // Before the first label and after the last the bar is plain background.
    for (int y = 0; y <= bottom; ++y) {
      EXPECT_EQ(GetPixel(0, y), p.MenuBackground) << mode.Name << " y=" << y;
      EXPECT_EQ(GetPixel(GetMaxX(), y), p.MenuBackground) << mode.Name << " y=" << y;
    }
    // Below the bar nothing changed.
    for (int y = bottom + 1; y <= GetMaxY(); ++y) {
      for (int x = 0; x <= GetMaxX(); x += 3) {
        // ASSERT stops at the first wrong pixel instead of reporting thousands.
        ASSERT_EQ(GetPixel(x, y), before.At(x, y)) << mode.Name << " " << x << "," << y;
      }
    }
    // The labels, drawn where BarItemX puts them.
    const uitest::Snapshot drawn = uitest::Take(0, 0, GetMaxX(), bottom);
    // From here on, drawing and Take work on this fresh screen, while p and a still refer to the
    // records of the first one.
    Screen expected(mode.Driver);
    SetFillStyle(SolidFill, p.MenuBackground);
    Bar(0, 0, GetMaxX(), bottom);
    // One letter per visible character: H for the hot colour, T for plain menu text. The marks
    // themselves are not drawn.
    uitest::DrawExpected(p, BarItemX(a, 17), bar.TextOffset + 1, "File", "HTTT");
    uitest::DrawExpected(p, BarItemX(a, 18), bar.TextOffset + 1, "Graph", "HTTTT");
    EXPECT_EQ(uitest::CountDifferences(drawn, uitest::Take(0, 0, GetMaxX(), bottom)), 0)
        << mode.Name;
  }
}

// Opening saves what is under the box, closing puts exactly that back.
TEST(PullDown, ClosingRestoresEveryPixelBeneath) {
  struct Case {
    int Driver;
    int X, Y;  // the corner asked for; far right or low ones are moved to fit
  };
  const Case cases[] = {{VGA, 100, 40}, {EGA, 5, 20},    {CGA, 50, 12},
                        {VGA, 630, 40}, {EGA, 300, 340}, {CGA, 639, 199}};
  for (const Case& c : cases) {
    Screen screen(c.Driver);
    Menu* menu = ThreeItems(screen.Tree());
    uitest::FillPattern(0, 0, GetMaxX(), GetMaxY());
    const uitest::Snapshot before = uitest::TakeScreen();
    menu->X = static_cast<int16_t>(c.X);
    menu->Y = static_cast<int16_t>(c.Y);

    OpenPullDown(screen.Bar(), *menu);
    const int w = BoxWidth(*menu);
    const int h = BoxHeight(*menu);
    // A box that would pass the right edge is pushed left until it just fits. On VGA the last
    // column is 639, so a box 160 wide asked for at 630 opens at 479.
    const int x1 = c.X + w > GetMaxX() ? GetMaxX() - w : c.X;
    const int y1 = c.Y + h > GetMaxY() ? GetMaxY() - h : c.Y;
    EXPECT_EQ(menu->X, x1) << c.X;
    EXPECT_EQ(menu->Y, y1) << c.Y;
    ASSERT_NE(menu->SavedImage, nullptr);
    // The size field holds at most 65535, so larger images are recorded as exactly that.
    EXPECT_EQ(menu->SavedSize, std::min(ImageSize(x1, y1, x1 + w, y1 + h), 65535u));
    // The box covers exactly its rectangle: its corners are background, the
    // pixels just outside it are untouched.
    const uint8_t bg = screen.Bar().MenuColors.MenuBackground;
    EXPECT_EQ(GetPixel(x1, y1), bg);
    EXPECT_EQ(GetPixel(x1 + w, y1 + h), bg);
    // These guards keep the reads on the screen. A box pushed against the right edge, for
    // instance, has no column beyond it to compare.
    if (x1 > 0) {
      EXPECT_EQ(GetPixel(x1 - 1, y1), before.At(x1 - 1, y1));
    }
    if (y1 > 0) {
      EXPECT_EQ(GetPixel(x1, y1 - 1), before.At(x1, y1 - 1));
    }
    if (x1 + w < GetMaxX()) {
      EXPECT_EQ(GetPixel(x1 + w + 1, y1), before.At(x1 + w + 1, y1));
    }

    ClosePullDown(*menu);
    // Closing also clears the saved image and its size, so the record looks as it did before
    // opening.
    EXPECT_EQ(menu->SavedImage, nullptr);
    EXPECT_EQ(menu->SavedSize, 0);
    EXPECT_EQ(uitest::CountDifferences(before, uitest::TakeScreen()), 0) << c.X << "," << c.Y;
  }
}

// The record's size field is 16 bits; a larger box still comes back whole.
TEST(PullDown, ABoxOverSixtyFourKilobytesIsRestoredWhole) {
  Screen screen(VGA);
  MenuItem* items = nullptr;
  for (int i = 0; i < 24; ++i) {
    // Every new item goes in front of the earlier ones, so the list starts with code 83 and ends
    // with 60.
    items = NewMenuItem(screen.Tree(), "A long item of thirty letters", 60 + i, 0, false, false,
                        nullptr, items);
  }
  Menu* menu = NewMenu(screen.Tree(), 0, items);
  menu->X = 10;
  menu->Y = 10;
  uitest::FillPattern(0, 0, GetMaxX(), GetMaxY());
  const uitest::Snapshot before = uitest::TakeScreen();
  OpenPullDown(screen.Bar(), *menu);
  // Confirms that the box really exceeds the limit; otherwise the test would pass without reaching
  // the case it is about.
  ASSERT_GT(ImageSize(menu->X, menu->Y, menu->X + BoxWidth(*menu), menu->Y + BoxHeight(*menu)),
            65535u);
  // The recorded size is too small for this image, so a correct restore cannot rely on it.
  EXPECT_EQ(menu->SavedSize, 65535);
  ClosePullDown(*menu);
  EXPECT_EQ(uitest::CountDifferences(before, uitest::TakeScreen()), 0);
}

// The inner box saves pixels that include part of the outer one. Closing the outer box first would
// let the inner one paint that part back afterwards, hence the innermost-first order.
TEST(PullDown, NestedBoxesCloseInnermostFirstBackToTheOriginal) {
  Screen screen(EGA);
  Menu* outer = ThreeItems(screen.Tree());
  Menu* inner = ThreeItems(screen.Tree());
  uitest::FillPattern(0, 0, GetMaxX(), GetMaxY());
  const uitest::Snapshot before = uitest::TakeScreen();
  outer->X = 40;
  outer->Y = 30;
  OpenPullDown(screen.Bar(), *outer);
  const uitest::Snapshot withOuter = uitest::TakeScreen();
  inner->X = 80;  // overlapping the outer box
  inner->Y = 50;
  OpenPullDown(screen.Bar(), *inner);
  ClosePullDown(*inner);
  EXPECT_EQ(uitest::CountDifferences(withOuter, uitest::TakeScreen()), 0);
  ClosePullDown(*outer);
  EXPECT_EQ(uitest::CountDifferences(before, uitest::TakeScreen()), 0);
}

// Down the box's middle column, above the first item, each frame rectangle
// shows as one pixel in the text colour; how many there are depends on the
// blank's width.
TEST(PullDown, FrameCountFollowsTheBlankWidth) {
  // The counts follow (blank - 1) / 3 in whole numbers: 8 gives 7 / 3 = 2, 6 gives 5 / 3 = 1 and 3
  // gives 2 / 3 = 0. A blank of 0 gives -1 / 3, which C++ rounds towards zero.
  struct Case {
    int Blank;
    int Frames;
  };
  // The CGA 8x8 font has a blank of 8; a scaled triplex gives the others.
  const Case cases[] = {{8, 2}, {7, 2}, {6, 1}, {4, 1}, {3, 0}, {1, 0}, {0, 0}};
  for (const Case& c : cases) {
    Screen screen(VGA);
    SetTextStyle(DefaultFont, HorizDir, 1);
    bool found = TextWidth(" ") == c.Blank;
    // Both loops test found, so they stop at the first match and leave that style in force for the
    // drawing below.
    for (int mult = 1; mult <= 30 && !found; ++mult) {
      for (int div = 1; div <= 30 && !found; ++div) {
        SetTextStyle(TriplexFont, HorizDir, 1);
        SetUserCharSize(mult, div, 1, 2);
        found = TextWidth(" ") == c.Blank;
      }
    }
    ASSERT_TRUE(found) << "no style gives a blank of " << c.Blank;
    // The scan below covers eight rows, and this keeps them all above the first item's text.
    ASSERT_GE(TextHeight(" "), 8);
    screen.Bar().TextOffset = 0;  // the first item starts a blank's height down
    Menu* menu = ThreeItems(screen.Tree());
    menu->X = 100;
    menu->Y = 100;
    OpenPullDown(screen.Bar(), *menu);
    // The middle column is clear of the frames' vertical sides, so each frame met there adds a
    // single pixel.
    const int x = menu->X + BoxWidth(*menu) / 2;
    const MenuPalette& p = screen.Bar().MenuColors;
    int frames = 0;
    for (int y = menu->Y; y < menu->Y + 8; ++y) {
      const int pixel = GetPixel(x, y);
      EXPECT_TRUE(pixel == p.MenuBackground || pixel == p.MenuText) << y;
      frames += pixel == p.MenuText;
    }
    EXPECT_EQ(frames, c.Frames) << "blank " << c.Blank;
    if (frames > 0) {
      // If there is any frame, one lies two rows below the top edge.
      EXPECT_EQ(GetPixel(x, menu->Y + 2), p.MenuText);
    }
    ClosePullDown(*menu);
  }
}

TEST(PullDown, ItemsAreDrawnOneBlankHeightApartInTheirColours) {
  Screen screen(VGA);
  Menu* menu = ThreeItems(screen.Tree());
  menu->X = 200;
  menu->Y = 60;
  OpenPullDown(screen.Bar(), *menu);
  const int x1 = menu->X;
  const int y1 = menu->Y;
  const int x2 = x1 + BoxWidth(*menu);
  const int y2 = y1 + BoxHeight(*menu);
  const int bh = TextHeight(" ");
  // The inside of the box, without its frame.
  const int inset = 2 * static_cast<int>((TextWidth(" ") - 1) / 3) + 1;
  // The inset skips the frames, which the hand-painted screen lacks. A blank of 8 gives 2 * 2 + 1
  // = 5 pixels on each side.
  const uitest::Snapshot drawn = uitest::Take(x1 + inset, y1 + inset, x2 - inset, y2 - inset);
  const MenuPalette p = screen.Bar().MenuColors;

  Screen expected(VGA);
  SetFillStyle(SolidFill, p.MenuBackground);
  Bar(x1, y1, x2, y2);
  // Text starts two blanks in from the box edge, and one blank's height plus TextOffset down.
  const int tx = x1 + TextWidth("  ");
  const int ty = y1 + bh + screen.Bar().TextOffset;
  // The digit 2 stands for the second mark colour, given here by the @ marks around the first two
  // letters.
  uitest::DrawExpected(p, tx, ty, "Smart Connecting", "22TTTTTTTTTTTTTT");
  uitest::DrawExpected(p, tx, ty + bh, "Plot Points", "TTTTTHTTTTT");
  uitest::DrawExpected(p, tx, ty + 2 * bh, "Clear Window", "HTTTTTTTTTTT");
  EXPECT_EQ(
      uitest::CountDifferences(drawn, uitest::Take(x1 + inset, y1 + inset, x2 - inset, y2 - inset)),
      0);
}

}  // namespace

/*
 * Builds the menu records, computes where labels and items lie, and paints the bar and the
 * pull-downs. Items form linked lists through Next, and the layout functions walk such a list from
 * its first item, so positions are recomputed from the text sizes instead of being stored per
 * item. OpenPullDown saves the screen under its box before painting, and ClosePullDown puts it
 * back from the same Menu record. The text style must therefore stay the same between drawing a
 * menu and asking for its positions.
 */
#include "ui/menu.h"

#include <algorithm>
#include <string>

#include "core/graph.h"
#include "core/input.h"
#include "ui/marked_text.h"

namespace {

constexpr size_t MaxItemText = 30;

// Out-of-range values stick at the limit instead of wrapping: 40000 becomes 32767.
int16_t ToInt16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

int BlanksWidth(int count) { return TextWidth(std::string(static_cast<size_t>(count), ' ')); }

}  // namespace

MenuPalette DefaultMenuPalette(bool twoColour) {
  return twoColour ? MenuPalette{15, 0, 0, 0, 0, 15} : MenuPalette{};
}

// The tree holds the item and the caller gets a plain pointer into it. Since next is an argument,
// a list is built from its last item back to its first. Text is cut to 30 characters, colour marks
// included.
MenuItem* NewMenuItem(MenuTree& tree, std::string_view text, int code, int keyCode, bool closeMenu,
                      bool reopen, Menu* subMenu, MenuItem* next) {
  MenuItem& item = tree.Items.emplace_back();
  item.Text = std::string(text.substr(0, MaxItemText));
  item.Code = ToInt16(code);
  item.KeyCode = ToInt16(keyCode);
  item.CloseMenu = closeMenu;
  item.Reopen = reopen;
  item.SubMenu = subMenu;
  item.Next = next;
  return &item;
}

Menu* NewMenu(MenuTree& tree, int lastCode, MenuItem* first) {
  Menu& menu = tree.Menus.emplace_back();
  // Only the low byte is kept: 300 is stored as 44.
  menu.LastCode = static_cast<uint8_t>(lastCode & 0xFF);
  menu.First = first;
  return &menu;
}

MenuBar* NewMenuBar(MenuTree& tree, const MenuPalette& palette, int textOffset, int currentCode,
                    MenuItem* root) {
  MenuBar& bar = tree.Bars.emplace_back();
  bar.MenuColors = palette;
  bar.TextOffset = ToInt16(textOffset);
  bar.CurrentCode = ToInt16(currentCode);
  bar.State = MenuState::Closed;
  bar.Root = root;
  return &bar;
}

int LineHeight(const MenuItem* first) {
  int height = 0;
  for (const MenuItem* item = first; item != nullptr; item = item->Next) {
    height = std::max(height, TextHeight(item->Text));
  }
  return height;
}

int ItemsWidth(const MenuItem* first) {
  int width = 0;
  for (const MenuItem* item = first; item != nullptr; item = item->Next) {
    width = std::max(width, TextWidth(StripMarks(item->Text)));
  }
  return width;
}

int ItemsHeight(const MenuItem* first) {
  int height = 0;
  for (const MenuItem* item = first; item != nullptr; item = item->Next) {
    height += TextHeight(item->Text);
  }
  return height;
}

// With a gap of 16 and a first label 40 wide, the second label starts at 16 + 40 + 16 = 72. A code
// that is not in the list gives the x just after the last label.
int BarItemX(const MenuItem* root, int code) {
  const int gap = BlanksWidth(2);
  int x = gap;
  for (const MenuItem* item = root; item != nullptr && item->Code != code; item = item->Next) {
    x += TextWidth(StripMarks(item->Text)) + gap;
  }
  return x;
}

// Gives the item's offset without the blank line at the top of the box, which callers add
// themselves. A null item, or one from another menu, gives the y below the last item.
int ItemY(const Menu& menu, const MenuItem* item) {
  int y = menu.Y;
  for (const MenuItem* it = menu.First; it != nullptr && it != item; it = it->Next) {
    y += TextHeight(it->Text);
  }
  return y;
}

void DrawMenuBar(MenuBar& bar) {
  bar.OutsideClick.Pending = false;
  const MenuPalette& colors = bar.MenuColors;
  // The positions computed below are left and top edges, so the text has to be justified that way.
  SetTextJustify(LeftText, TopText);
  SetColor(colors.MenuBackground);
  SetFillStyle(SolidFill, colors.MenuBackground);
  MouseHideCursor();
  Bar(0, 0, GetMaxX(), LineHeight(bar.Root) + 2);
  SetWriteMode(CopyPut);
  for (const MenuItem* item = bar.Root; item != nullptr; item = item->Next) {
    MoveTo(BarItemX(bar.Root, item->Code), bar.TextOffset + 1);
    DrawMarkedText(colors, item->Text);
  }
  MouseShowCursor();
}

void OpenPullDown(MenuBar& bar, Menu& menu) {
  const MenuPalette& colors = bar.MenuColors;
  const int blankHeight = TextHeight(" ");
  int x1 = menu.X;
  int y1 = menu.Y;
  // Two blanks on each side of the widest item; the text starts at the second one.
  int x2 = x1 + ItemsWidth(menu.First) + BlanksWidth(4);
  int y2 = y1 + ItemsHeight(menu.First) + 2 * blankHeight;
  if (x2 > GetMaxX()) {
    // Shifts the box without shrinking it: 600 to 700 on a screen ending at 639 becomes 539 to
    // 639.
    x1 = GetMaxX() - (x2 - x1);
    x2 = GetMaxX();
  }
  if (y2 > GetMaxY()) {
    y1 = GetMaxY() - (y2 - y1);
    y2 = GetMaxY();
  }
  // The shifted corner is written back because ClosePullDown restores the image there and ItemY
  // counts from it.
  menu.X = ToInt16(x1);
  menu.Y = ToInt16(y1);

  // The record's size field is 16 bits; the block keeps its true size, so a
  // box larger than 64 KiB is still saved and restored whole.
  const unsigned size = ImageSize(x1, y1, x2, y2);
  menu.SavedSize = static_cast<uint16_t>(std::min(size, 65535u));
  menu.SavedImage = std::make_unique<uint8_t[]>(size);
  // The cursor must be hidden before the screen is read, or it would be saved and painted back on
  // closing.
  MouseHideCursor();
  GetImage(x1, y1, x2, y2, menu.SavedImage.get());

  SetFillStyle(SolidFill, colors.MenuBackground);
  SetColor(colors.MenuBackground);
  Bar(x1, y1, x2, y2);
  SetColor(colors.MenuText);
  SetWriteMode(CopyPut);
  // The blank's width decides how heavy the frame is.
  const unsigned frames = static_cast<unsigned>(std::max(BlanksWidth(1) - 1, 0)) / 3u;
  // A blank 8 pixels wide gives (8 - 1) / 3 = 2 frames, at insets 2 and 4; one of 3 pixels or less
  // gives none.
  for (unsigned i = 1; i <= frames; ++i) {
    const int inset = 2 * static_cast<int>(i);
    Bar3D(x1 + inset, y1 + inset, x2 - inset, y2 - inset, 0, false);
  }

  const int textX = x1 + BlanksWidth(2);
  MoveTo(textX, y1 + blankHeight + bar.TextOffset);
  for (const MenuItem* item = menu.First; item != nullptr; item = item->Next) {
    DrawMarkedText(colors, item->Text);
    MoveTo(textX, GetY() + blankHeight);
  }
  MouseShowCursor();
}

void ClosePullDown(Menu& menu) {
  // The saved image also tells whether the menu is open, so closing twice does nothing the second
  // time.
  if (!menu.SavedImage) return;
  MouseHideCursor();
  PutImage(menu.X, menu.Y, menu.SavedImage.get(), CopyPut);
  menu.SavedImage.reset();
  menu.SavedSize = 0;
  MouseShowCursor();
}

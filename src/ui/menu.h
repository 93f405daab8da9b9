// Menu records, their constructors, geometry and drawing. The tree is built
// once (app/menu_tree) and lives in a MenuTree that owns every record.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

// The six menu colours, in the byte order of the palette file.
struct MenuPalette {
  uint8_t MenuBackground = 7;
  uint8_t MenuText = 8;
  uint8_t MenuHighlight = 4;
  uint8_t MenuHighlight2 = 1;
  uint8_t StatusText = 11;
  uint8_t StatusBackground = 4;
};

// The menu colours where no palette file gives them: the struct's own on a
// sixteen-colour screen, black on white on a two-colour one.
MenuPalette DefaultMenuPalette(bool twoColour);

struct Menu;

struct MenuItem {
  std::string Text;  // marked text, at most 30 characters
  int16_t Code = 0;
  int16_t KeyCode = 0;
  bool CloseMenu = false;
  bool Reopen = false;
  bool ReportsLeaving = false;  // on the bar: leaving its pull-down unchosen returns Code
  MenuItem* Next = nullptr;
  Menu* SubMenu = nullptr;
};

struct Menu {
  uint8_t LastCode = 0;  // low eight bits of the code current when last left
  int16_t X = 0;
  int16_t Y = 0;
  uint16_t SavedSize = 0;                 // 0 while closed
  std::unique_ptr<uint8_t[]> SavedImage;  // open exactly when not null
  MenuItem* First = nullptr;
};

// A left click that fell outside the pull-down being run; consumed by the
// level that encloses it, forgotten by DrawMenuBar and by every pass of RunMenu.
struct OutsideClickRecord {
  bool Pending = false;
  int16_t X = 0;
  int16_t Y = 0;
};

// The pull-downs on the screen between two runs of the menu runner (and as
// the levels of one run leave them). Two facts make the four states: whether
// the innermost pull-down of the path is closed, and whether a descent back
// to the chosen item follows.
enum class MenuState : uint8_t {
  Closed,        // no pull-down is left open
  LeftOpen,      // left open: the next run closes them unless they are intact
  ReturnOpen,    // left open after a choice that asks for its pull-down again:
                 // the next run goes back down to that item
  ReturnClosed,  // a return whose innermost pull-down is closed, to be opened afresh
};

// What a level of a run, or a closing, does to the MenuState (NextMenuState, menu_runner.h).
enum class MenuEvent : uint8_t {
  Close,     // the level (or every open one, or a return's innermost) closed
  StayOpen,  // the level was left standing
  Return,    // the choice asks for its pull-down again
  NoReturn,  // no descent follows: Esc, a choice that does not ask, or the descent arrived
};

struct MenuBar {
  MenuPalette MenuColors;
  int16_t TextOffset = 0;
  int16_t CurrentCode = 0;
  int16_t QuitCode = 0;  // what RunMenu returns once the window was closed
  MenuState State = MenuState::Closed;
  MenuItem* Root = nullptr;
  OutsideClickRecord OutsideClick;  // the toolkit's one outside-click record
};

// What the status bar, the line editor, pages, messages and panels read of
// the bar: its colours and the driver's text offset. A bar passed where only
// this is read converts, so those never reach the menus.
struct UiLook {
  MenuPalette Colors;
  int16_t TextOffset = 0;

  UiLook() = default;
  // Implicit on purpose: callers hand over the bar, the callee sees only this.
  UiLook(const MenuBar& bar) : Colors(bar.MenuColors), TextOffset(bar.TextOffset) {}  // NOLINT
};

// Owns every record of one menu tree; records never move once made.
struct MenuTree {
  std::deque<MenuItem> Items;
  std::deque<Menu> Menus;
  std::deque<MenuBar> Bars;
};

// Constructors. The text is cut to its first 30 characters.
MenuItem* NewMenuItem(MenuTree& tree, std::string_view text, int code, int keyCode, bool closeMenu,
                      bool reopen, Menu* subMenu, MenuItem* next);
Menu* NewMenu(MenuTree& tree, int lastCode, MenuItem* first);
MenuBar* NewMenuBar(MenuTree& tree, const MenuPalette& palette, int textOffset, int currentCode,
                    MenuItem* root);

// Drawing.
void DrawMenuBar(MenuBar& bar);
// Saves the screen under the pull-down at (X, Y), shifted left/up to fit, and draws it.
void OpenPullDown(MenuBar& bar, Menu& menu);
// Puts the saved block back and frees it.
void ClosePullDown(Menu& menu);

// Geometry in the current text style.
int LineHeight(const MenuItem* first);
int ItemsWidth(const MenuItem* first);
int ItemsHeight(const MenuItem* first);
int BarItemX(const MenuItem* root, int code);
int ItemY(const Menu& menu, const MenuItem* item);

#include "ui/menu_runner.h"

#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "ui/highlight.h"
#include "ui/menu_keys.h"

namespace {

constexpr KeyEvent EnterKey{KeyEnter, false};

int Blanks(int count) { return TextWidth(std::string(static_cast<size_t>(count), ' ')); }

bool IsOpen(const Menu* menu) { return menu != nullptr && menu->SavedImage != nullptr; }

// The open pull-downs from the bar inwards: at each level the first item whose
// pull-down is open leads on.
std::vector<Menu*> OpenPath(const MenuBar& bar) {
  std::vector<Menu*> path;
  const MenuItem* list = bar.Root;
  while (list != nullptr) {
    const MenuItem* owner = list;
    while (owner != nullptr && !IsOpen(owner->SubMenu)) owner = owner->Next;
    if (owner == nullptr) break;
    path.push_back(owner->SubMenu);
    list = owner->SubMenu->First;
  }
  return path;
}

void CloseEveryOpenMenu(MenuBar& bar) {
  bar.ReopenPending = 0;  // nothing is to be reopened: every level closes
  CloseOpenMenus(bar);
}

// Reads the scan code after a lone 0. A key that is already extended (read
// ahead by the band animation) keeps its scan code, so a held arrow key cannot
// make the next key's bytes be taken for a scan code.
void CompleteExtendedKey(KeyEvent& key) {
  if (!key.Extended && key.Key == 0 && MenuKeyPressed()) key = KeyEvent{MenuReadKey(), true};
}

// The run is ending: nothing is read ahead, so the next run gets every key.
void MoveBarBand(MenuBar& bar, const MenuItem* from, const MenuItem& to, KeyEvent& key) {
  if (from != nullptr) HighlightBarItem(bar, *from, false, key);
  HighlightBarItem(bar, to, true, key, false);
}

}  // namespace

int RunPullDown(MenuBar& bar, Menu& menu, bool& done) {
  done = false;
  MenuItem* cur = FindByCode(menu.First, menu.LastCode);
  if (cur == nullptr) return PullDownCancelled;
  MenuItem* prev = nullptr;
  bool first = true;
  KeyEvent key = NoKey;
  if (!IsOpen(&menu)) {
    OpenPullDown(bar, menu);
  } else if (cur->SubMenu == nullptr && !bar.KeepOpen) {
    // The band may or may not have survived; removing only touches inverted
    // rows, so the first pass below leaves exactly one band.
    HighlightMenuItem(bar, menu, *cur, false, key);
  }
  if (cur->SubMenu == nullptr) bar.ReopenPending = 0;  // the descent ends here
  key = NoKey;
  bool pendingEnter = false;
  if (bar.KeepOpen) {
    first = false;  // intact on the screen, band included
    prev = cur;
  }

  int code = 0;
  do {
    if ((prev != cur || first) && !bar.ReopenPending) {
      if (prev != nullptr) HighlightMenuItem(bar, menu, *prev, false, key);
      // With an Enter pending a key read ahead would be dropped: leave it waiting.
      HighlightMenuItem(bar, menu, *cur, true, key, !pendingEnter);
    }
    if (pendingEnter) key = EnterKey;
    pendingEnter = false;
    if (bar.ReopenPending) key = EnterKey;
    prev = cur;
    if (key.Key == NoKeyByte && MenuKeyPressed()) key = KeyEvent{MenuReadKey(), false};
    CompleteExtendedKey(key);
    if (key.Extended) {
      if (key.Key == ScanDown) cur = NextItem(menu.First, cur);
      if (key.Key == ScanUp) cur = PrevItem(menu.First, cur);
    } else if (key.Key != KeyEnter) {
      MatchHotLetter(menu.First, cur, key);
      if (key.Key == KeyEnter) {  // moves the band first, chosen on the next pass
        pendingEnter = true;
        key = NoKey;
      }
    }
    MouseInPullDown(bar, menu, cur, pendingEnter, key, false);
    code = cur->Code;
    FindHotKey(bar.Root, key, code);
    if (code != cur->Code || HotKeyCode(key) == cur->KeyCode) done = true;
    first = false;
    if (key.Extended && key.Key == ScanRight) {
      if (cur->SubMenu != nullptr) {
        key.Key = KeyEnter;
      } else {
        key.Key = KeyEsc;
        code = PullDownNextBarItem;
      }
    } else if (key.Extended && key.Key == ScanLeft) {
      key.Key = KeyEsc;
      code = PullDownPrevBarItem;
    }
    if (key.Key == KeyEnter && cur->SubMenu != nullptr) {
      Menu& sub = *cur->SubMenu;
      if (!IsOpen(&sub)) {  // an open one keeps the corner it was fitted to
        sub.X = static_cast<int16_t>(menu.X + Blanks(2));
        sub.Y = static_cast<int16_t>(2 * TextHeight(" ") + ItemY(menu, cur) + 1);
      }
      code = RunPullDown(bar, sub, done);  // -1, -2 and -3 only close that level
      key = code > 0 ? EnterKey : NoKey;
      pendingEnter = false;
      if (bar.OutsideClick.Pending) {
        // The click travels outwards: an item here takes it, else this level closes too.
        MouseSetPosition(bar.OutsideClick.X, bar.OutsideClick.Y);
        bar.OutsideClick.Pending = false;
        key = NoKey;
        MouseInPullDown(bar, menu, cur, pendingEnter, key, true);
      }
    }
    if (key.Key != KeyEnter && key.Key != KeyEsc) key = NoKey;
  } while (key.Key != KeyEnter && key.Key != KeyEsc && !done);

  if (key.Key == KeyEsc && code > 0) code = PullDownCancelled;
  menu.LastCode = static_cast<uint8_t>(cur->Code & 0xFF);
  const bool leaving = cur->CloseMenu || done || key.Key == KeyEsc;
  if (leaving) ClosePullDown(menu);
  if (code == cur->Code && key.Key != KeyEsc) {
    bar.ReopenPending = cur->Reopen;
  } else if (key.Key == KeyEsc) {
    bar.ReopenPending = 0;
  }
  // A deeper level's choice leaves the flags as that level set them.
  if (code == cur->Code || done || key.Key == KeyEsc) bar.Closed = leaving ? 1 : 0;
  bar.KeepOpen = 0;
  return code;
}

int RunMenu(MenuBar& bar) {
  MouseShowCursor();
  MouseSetXRange(0, GetMaxX());
  MouseSetYRange(0, GetMaxY());
  if (!bar.Closed && !bar.KeepOpen) CloseOpenMenus(bar);
  if (bar.Root == nullptr) return 0;

  bool first = true;
  bool done = false;
  bool pendingEnter = false;
  bool missed = false;
  bool forced = false;
  bool keyFromBand = false;  // key was read ahead while a band grew
  MenuItem* cur = FindByCode(bar.Root, static_cast<uint8_t>(bar.CurrentCode & 0xFF));
  MenuItem* prev = nullptr;
  KeyEvent key = NoKey;
  int code = 0;
  int forcedCode = 0;

  if (GetMaxColor() == 1 && NoBarHighlight(bar)) {
    HighlightBarItem(bar, *cur, true, key, !bar.OutsideClick.Pending);
    keyFromBand = key.Key != NoKeyByte;
  }
  if (bar.OutsideClick.Pending) pendingEnter = true;  // a label clicked from a pull-down last time

  do {
    if (QuitRequested()) {  // a closed window ends the program from any level
      CloseEveryOpenMenu(bar);
      code = bar.QuitCode;
      break;
    }
    missed = false;
    bar.OutsideClick.Pending = false;
    forced = false;
    if (prev != cur || first) {
      if (prev != nullptr) HighlightBarItem(bar, *prev, false, key);
      // On the first pass the band may still be there from the last run.
      const bool bandThere =
          first && GetPixel(BarItemX(bar.Root, cur->Code), 1) != bar.MenuColors.MenuBackground;
      if (!bandThere) {
        // With an Enter pending a key read ahead would be dropped: leave it waiting.
        HighlightBarItem(bar, *cur, true, key, !pendingEnter);
        keyFromBand = key.Key != NoKeyByte;
      }
    }
    // A key typed while the band grew is kept; anything else left over from
    // the last pass is dropped.
    if (!keyFromBand) key = pendingEnter ? EnterKey : NoKey;
    keyFromBand = false;
    pendingEnter = false;
    if (key.Key == NoKeyByte && !bar.ReopenPending && MenuKeyPressed()) {
      key = KeyEvent{MenuReadKey(), false};
    }
    prev = cur;
    if (!bar.ReopenPending) CompleteExtendedKey(key);
    if (!bar.ReopenPending && key.Extended) {
      if (key.Key == ScanRight) cur = NextItem(bar.Root, cur);
      if (key.Key == ScanLeft) cur = PrevItem(bar.Root, cur);
      if (key.Key == ScanDown) key.Key = KeyEnter;
    } else if (key.Key != KeyEnter) {
      // At the bar a plain key is only a hot letter; Esc is dropped here.
      if (!key.Extended) MatchHotLetter(bar.Root, cur, key);
      if (key.Key == KeyEnter) pendingEnter = true;
      key = NoKey;
    }
    MouseOnBar(bar, cur, pendingEnter, missed, false);
    code = cur->Code;
    FindHotKey(bar.Root, key, code);
    if (code != cur->Code || HotKeyCode(key) == cur->KeyCode) done = true;
    first = false;

    if (bar.ReopenPending && cur->SubMenu == nullptr) bar.ReopenPending = 0;
    if ((key.Key == KeyEnter && cur->SubMenu != nullptr) || bar.ReopenPending) {
      Menu& menu = *cur->SubMenu;
      if (!IsOpen(&menu)) {  // an open one keeps the corner it was fitted to
        menu.X = static_cast<int16_t>(BarItemX(bar.Root, cur->Code) - Blanks(1));
        menu.Y = static_cast<int16_t>(TextHeight(" ") + 3);
      }
      code = RunPullDown(bar, menu, done);
      if (cur->ReportsLeaving && code < 0) {
        forced = true;
        forcedCode = cur->Code;
        done = true;
        pendingEnter = false;
      }
      if (bar.OutsideClick.Pending) {
        MouseSetPosition(bar.OutsideClick.X, bar.OutsideClick.Y);
        MouseOnBar(bar, cur, pendingEnter, missed, true);
        if (missed) {  // outside every pull-down and every label
          code = cur->Code;
          forced = true;
          forcedCode = cur->Code;
          done = true;
          bar.OutsideClick.Pending = false;
        }
        // On a label: that item is cur now and opens on the next pass.
      } else {
        pendingEnter = false;
      }
      key = code > 0 ? EnterKey : NoKey;
      if (code == PullDownNextBarItem) cur = NextItem(bar.Root, cur);
      if (code == PullDownPrevBarItem) cur = PrevItem(bar.Root, cur);
    }
    if (forced) {
      code = forcedCode;
      if (prev != cur) MoveBarBand(bar, prev, *cur, key);
    }
  } while (key.Key != KeyEnter && !done);
  // A click on another label in the pass that a hot key ended made that label
  // current: the band goes with it, or the old one would stay on the bar.
  if (prev != cur && !forced) MoveBarBand(bar, prev, *cur, key);

  bar.CurrentCode = cur->Code;
  bar.KeepOpen = 0;
  return code;
}

void CloseOpenMenus(MenuBar& bar) {
  std::vector<Menu*> path = OpenPath(bar);
  if (bar.ReopenPending && path.size() >= 2) {
    ClosePullDown(*path.back());  // the descent reopens it with fresh labels
  } else {
    for (auto it = path.rbegin(); it != path.rend(); ++it) ClosePullDown(**it);
  }
  bar.Closed = 1;
}

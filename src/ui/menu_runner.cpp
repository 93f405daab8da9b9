#include "ui/menu_runner.h"

#include <optional>
#include <string>
#include <vector>

#include "core/graph.h"
#include "core/input.h"
#include "core/keys.h"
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

// A pull-down about to open gets its corner; an open one keeps the corner it
// was fitted to.
void PlaceIfClosed(Menu& menu, int x, int y) {
  if (IsOpen(&menu)) return;
  menu.X = static_cast<int16_t>(x);
  menu.Y = static_cast<int16_t>(y);
}

// One level of a run, the bar or one pull-down, and the state its passes
// share. Every pass is the same read (ReadPass); then the level acts on the
// key it left: the bar opens a pull-down, a pull-down opens a deeper one or
// is left.
struct MenuRun {
  MenuBar& Bar;
  Menu* PullDown;       // the pull-down being run; nullptr on the bar
  MenuItem* First;      // the level's items
  MenuItem* Cur;        // the item the band is on, or goes to
  MenuItem* Prev = nullptr;  // the item the band was on in the last pass
  KeyEvent Key = NoKey;      // the key the pass acts on
  int Code = 0;              // what the level returns
  bool& Done;                // one for every level of a run: a global hot key chose
  bool FirstPass = true;     // no pass yet; on the bar the band may stand from the last run
  bool PendingEnter = false;  // the band moved to a hot letter or a click: chosen next pass
  bool KeyFromBand = false;   // Key was read ahead while the band grew
  std::optional<int> Forced;  // on the bar: the code this pass ends the run with

  MenuRun(MenuBar& bar, Menu* pullDown, MenuItem* first, MenuItem* cur, bool& done)
      : Bar(bar), PullDown(pullDown), First(first), Cur(cur), Done(done) {}
  bool OnBar() const { return PullDown == nullptr; }
};

// Draws or removes the band over an item of the run's level.
void Band(MenuRun& run, const MenuItem& item, bool on, bool lookAhead) {
  if (run.OnBar()) {
    HighlightBarItem(run.Bar, item, on, run.Key, lookAhead);
  } else {
    HighlightMenuItem(run.Bar, *run.PullDown, item, on, run.Key, lookAhead);
  }
}

// On the bar's first pass the band may still be there from the last run.
bool BandStillStanding(const MenuRun& run) {
  return run.OnBar() && run.FirstPass &&
         GetPixel(BarItemX(run.Bar.Root, run.Cur->Code), 1) != run.Bar.MenuColors.MenuBackground;
}

// The read of every pass, at the bar and in a pull-down alike: the band
// follows Cur, the pass's key is settled and read, the level's arrows and hot
// letters move Cur, the mouse is looked at, and a global hot key may choose.
// A pending descent (ReopenPending) reads nothing and passes through the
// pull-downs without drawing.
void ReadPass(MenuRun& run) {
  MenuBar& bar = run.Bar;
  const bool onBar = run.OnBar();
  if ((run.Prev != run.Cur || run.FirstPass) && (onBar || !bar.ReopenPending)) {
    if (run.Prev != nullptr) Band(run, *run.Prev, false, true);
    if (!BandStillStanding(run)) {
      // With an Enter pending a key read ahead would be dropped: leave it waiting.
      Band(run, *run.Cur, true, !run.PendingEnter);
      run.KeyFromBand = run.Key.Key != NoKeyByte;
    }
  }
  // A key typed while the band grew is kept; anything else left over from
  // the last pass is dropped.
  if (!run.KeyFromBand) run.Key = run.PendingEnter ? EnterKey : NoKey;
  run.KeyFromBand = false;
  run.PendingEnter = false;
  if (!onBar && bar.ReopenPending) run.Key = EnterKey;

  run.Prev = run.Cur;
  if (!bar.ReopenPending) {
    if (run.Key.Key == NoKeyByte && MenuKeyPressed()) run.Key = KeyEvent{MenuReadKey(), false};
    CompleteExtendedKey(run.Key);
  }
  if (!bar.ReopenPending && run.Key.Extended) {
    const uint8_t scan = run.Key.Key;
    if (scan == (onBar ? ScanRight : ScanDown)) run.Cur = NextItem(run.First, run.Cur);
    if (scan == (onBar ? ScanLeft : ScanUp)) run.Cur = PrevItem(run.First, run.Cur);
    if (onBar && scan == ScanDown) run.Key.Key = KeyEnter;  // Down opens the pull-down
  } else if (run.Key.Key != KeyEnter) {
    if (!run.Key.Extended) MatchHotLetter(run.First, run.Cur, run.Key);
    if (run.Key.Key == KeyEnter) {  // moves the band first, chosen on the next pass
      run.PendingEnter = true;
      run.Key = NoKey;
    } else if (onBar) {
      run.Key = NoKey;  // at the bar a plain key is only a hot letter; Esc is dropped here
    }
  }

  if (onBar) {
    bool missed = false;
    MouseOnBar(bar, run.Cur, run.PendingEnter, missed, false);
  } else {
    MouseInPullDown(bar, *run.PullDown, run.Cur, run.PendingEnter, run.Key, false);
  }
  run.Code = run.Cur->Code;
  FindHotKey(bar.Root, run.Key, run.Code);
  if (run.Code != run.Cur->Code || HotKeyCode(run.Key) == run.Cur->KeyCode) run.Done = true;
  run.FirstPass = false;
}

// The bar opens Cur's pull-down and takes its answer: a choice, a report of
// being left, a click it passed outwards, or the arrow that left it.
void RunBarPullDown(MenuRun& run) {
  MenuBar& bar = run.Bar;
  Menu& menu = *run.Cur->SubMenu;
  PlaceIfClosed(menu, BarItemX(bar.Root, run.Cur->Code) - Blanks(1), TextHeight(" ") + 3);
  run.Code = RunPullDown(bar, menu, run.Done);
  if (run.Cur->ReportsLeaving && run.Code < 0) {
    run.Forced = run.Cur->Code;
    run.Done = true;
    run.PendingEnter = false;
  }
  if (bar.OutsideClick.Pending) {
    MouseSetPosition(bar.OutsideClick.X, bar.OutsideClick.Y);
    bool missed = false;
    MouseOnBar(bar, run.Cur, run.PendingEnter, missed, true);
    if (missed) {  // outside every pull-down and every label
      run.Code = run.Cur->Code;
      run.Forced = run.Cur->Code;
      run.Done = true;
      bar.OutsideClick.Pending = false;
    }
    // On a label: that item is Cur now and opens on the next pass.
  } else {
    run.PendingEnter = false;
  }
  run.Key = run.Code > 0 ? EnterKey : NoKey;
  if (run.Code == PullDownNextBarItem) run.Cur = NextItem(bar.Root, run.Cur);
  if (run.Code == PullDownPrevBarItem) run.Cur = PrevItem(bar.Root, run.Cur);
}

// In a pull-down, Right opens Cur's pull-down or goes on to the next bar
// item; Left goes back to the previous one.
void TakeSidewaysArrow(MenuRun& run) {
  if (!run.Key.Extended) return;
  if (run.Key.Key == ScanRight) {
    if (run.Cur->SubMenu != nullptr) {
      run.Key.Key = KeyEnter;
    } else {
      run.Key.Key = KeyEsc;
      run.Code = PullDownNextBarItem;
    }
  } else if (run.Key.Key == ScanLeft) {
    run.Key.Key = KeyEsc;
    run.Code = PullDownPrevBarItem;
  }
}

// A pull-down opens Cur's pull-down; -1, -2 and -3 from it only close that level.
void RunInnerPullDown(MenuRun& run) {
  MenuBar& bar = run.Bar;
  Menu& menu = *run.PullDown;
  Menu& sub = *run.Cur->SubMenu;
  PlaceIfClosed(sub, menu.X + Blanks(2), 2 * TextHeight(" ") + ItemY(menu, run.Cur) + 1);
  run.Code = RunPullDown(bar, sub, run.Done);
  run.Key = run.Code > 0 ? EnterKey : NoKey;
  run.PendingEnter = false;
  if (bar.OutsideClick.Pending) {
    // The click travels outwards: an item here takes it, else this level closes too.
    MouseSetPosition(bar.OutsideClick.X, bar.OutsideClick.Y);
    bar.OutsideClick.Pending = false;
    run.Key = NoKey;
    MouseInPullDown(bar, menu, run.Cur, run.PendingEnter, run.Key, true);
  }
}

// The pull-down is left: it closes or stays, and tells the levels around it
// whether a descent follows and whether it closed.
int LeavePullDown(MenuRun& run) {
  MenuBar& bar = run.Bar;
  const MenuItem& cur = *run.Cur;
  const bool escaped = run.Key.Key == KeyEsc;
  if (escaped && run.Code > 0) run.Code = PullDownCancelled;
  run.PullDown->LastCode = static_cast<uint8_t>(cur.Code & 0xFF);
  const bool leaving = cur.CloseMenu || run.Done || escaped;
  if (leaving) ClosePullDown(*run.PullDown);
  if (run.Code == cur.Code && !escaped) {
    bar.ReopenPending = cur.Reopen;
  } else if (escaped) {
    bar.ReopenPending = 0;
  }
  // A deeper level's choice leaves the flags as that level set them.
  if (run.Code == cur.Code || run.Done || escaped) bar.Closed = leaving ? 1 : 0;
  bar.KeepOpen = 0;
  return run.Code;
}

}  // namespace

int RunPullDown(MenuBar& bar, Menu& menu, bool& done) {
  done = false;
  MenuItem* cur = FindByCode(menu.First, menu.LastCode);
  if (cur == nullptr) return PullDownCancelled;
  MenuRun run(bar, &menu, menu.First, cur, done);
  if (!IsOpen(&menu)) {
    OpenPullDown(bar, menu);
  } else if (cur->SubMenu == nullptr && !bar.KeepOpen) {
    // The band may or may not have survived; removing only touches inverted
    // rows, so the first pass below leaves exactly one band.
    Band(run, *cur, false, true);
  }
  if (cur->SubMenu == nullptr) bar.ReopenPending = 0;  // the descent ends here
  run.Key = NoKey;
  if (bar.KeepOpen) {  // intact on the screen, band included
    run.FirstPass = false;
    run.Prev = cur;
  }
  do {
    ReadPass(run);
    TakeSidewaysArrow(run);
    if (run.Key.Key == KeyEnter && run.Cur->SubMenu != nullptr) RunInnerPullDown(run);
    if (run.Key.Key != KeyEnter && run.Key.Key != KeyEsc) run.Key = NoKey;
  } while (run.Key.Key != KeyEnter && run.Key.Key != KeyEsc && !done);
  return LeavePullDown(run);
}

int RunMenu(MenuBar& bar) {
  MouseShowCursor();
  MouseSetXRange(0, GetMaxX());
  MouseSetYRange(0, GetMaxY());
  if (!bar.Closed && !bar.KeepOpen) CloseOpenMenus(bar);
  if (bar.Root == nullptr) return 0;

  bool done = false;
  MenuRun run(bar, nullptr, bar.Root, FindByCode(bar.Root, static_cast<uint8_t>(bar.CurrentCode & 0xFF)),
              done);
  if (GetMaxColor() == 1 && NoBarHighlight(bar)) {
    Band(run, *run.Cur, true, !bar.OutsideClick.Pending);
    run.KeyFromBand = run.Key.Key != NoKeyByte;
  }
  if (bar.OutsideClick.Pending) run.PendingEnter = true;  // a label clicked from a pull-down last time

  do {
    if (QuitRequested()) {  // a closed window ends the program from any level
      CloseEveryOpenMenu(bar);
      run.Code = bar.QuitCode;
      break;
    }
    bar.OutsideClick.Pending = false;
    run.Forced.reset();
    ReadPass(run);
    if (bar.ReopenPending && run.Cur->SubMenu == nullptr) bar.ReopenPending = 0;
    if ((run.Key.Key == KeyEnter && run.Cur->SubMenu != nullptr) || bar.ReopenPending) RunBarPullDown(run);
    if (run.Forced) {
      run.Code = *run.Forced;
      if (run.Prev != run.Cur) MoveBarBand(bar, run.Prev, *run.Cur, run.Key);
    }
  } while (run.Key.Key != KeyEnter && !done);
  // A click on another label in the pass that a hot key ended made that label
  // current: the band goes with it, or the old one would stay on the bar.
  if (run.Prev != run.Cur && !run.Forced) MoveBarBand(bar, run.Prev, *run.Cur, run.Key);

  bar.CurrentCode = run.Cur->Code;
  bar.KeepOpen = 0;
  return run.Code;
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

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
  bar.State = NextMenuState(bar.State, MenuEvent::NoReturn);  // nothing is to be reopened: every level closes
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

// What every level of one run shares.
struct RunShared {
  bool Done = false;    // a global hot key chose: every level ends
  bool Intact = false;  // the pull-downs stand as the last run left them, until a level is left
};

// Where the key of the next pass comes from.
enum class PassKey : uint8_t {
  Read,       // the keyboard, if a key waits
  Enter,      // the band moved to a hot letter or a click: the next pass chooses
  ReadAhead,  // typed while the band grew; kept for the next pass
};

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
  RunShared& Shared;
  bool FirstPass = true;       // no pass yet; on the bar the band may stand from the last run
  PassKey Next = PassKey::Read;
  std::optional<int> Forced;  // on the bar: the code this pass ends the run with

  MenuRun(MenuBar& bar, Menu* pullDown, MenuItem* first, MenuItem* cur, RunShared& shared)
      : Bar(bar), PullDown(pullDown), First(first), Cur(cur), Shared(shared) {}
  bool OnBar() const { return PullDown == nullptr; }
};

// A click on a label (hit) makes the next pass choose it.
void EnterIfHit(MenuRun& run, bool hit) {
  if (hit) run.Next = PassKey::Enter;
}

int RunPullDown(MenuBar& bar, Menu& menu, RunShared& shared);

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
// A pending descent (a Returning state) reads nothing and passes through the
// pull-downs without drawing.
void ReadPass(MenuRun& run) {
  MenuBar& bar = run.Bar;
  const bool onBar = run.OnBar();
  if ((run.Prev != run.Cur || run.FirstPass) && (onBar || !Returning(bar.State))) {
    if (run.Prev != nullptr) Band(run, *run.Prev, false, true);
    if (!BandStillStanding(run)) {
      // With an Enter pending a key read ahead would be dropped: leave it waiting.
      Band(run, *run.Cur, true, run.Next != PassKey::Enter);
      if (run.Key.Key != NoKeyByte) run.Next = PassKey::ReadAhead;
    }
  }
  // A key typed while the band grew is kept; anything else left over from
  // the last pass is dropped.
  if (run.Next != PassKey::ReadAhead) run.Key = run.Next == PassKey::Enter ? EnterKey : NoKey;
  run.Next = PassKey::Read;
  if (!onBar && Returning(bar.State)) run.Key = EnterKey;

  run.Prev = run.Cur;
  if (!Returning(bar.State)) {
    if (run.Key.Key == NoKeyByte && MenuKeyPressed()) run.Key = KeyEvent{MenuReadKey(), false};
    CompleteExtendedKey(run.Key);
  }
  if (!Returning(bar.State) && run.Key.Extended) {
    const uint8_t scan = run.Key.Key;
    if (scan == (onBar ? ScanRight : ScanDown)) run.Cur = NextItem(run.First, run.Cur);
    if (scan == (onBar ? ScanLeft : ScanUp)) run.Cur = PrevItem(run.First, run.Cur);
    if (onBar && scan == ScanDown) run.Key.Key = KeyEnter;  // Down opens the pull-down
  } else if (run.Key.Key != KeyEnter) {
    if (!run.Key.Extended) MatchHotLetter(run.First, run.Cur, run.Key);
    if (run.Key.Key == KeyEnter) {  // moves the band first, chosen on the next pass
      run.Next = PassKey::Enter;
      run.Key = NoKey;
    } else if (onBar) {
      run.Key = NoKey;  // at the bar a plain key is only a hot letter; Esc is dropped here
    }
  }

  bool hit = false;
  if (onBar) {
    bool missed = false;
    MouseOnBar(bar, run.Cur, hit, missed, false);
  } else {
    MouseInPullDown(bar, *run.PullDown, run.Cur, hit, run.Key, false);
  }
  EnterIfHit(run, hit);
  run.Code = run.Cur->Code;
  FindHotKey(bar.Root, run.Key, run.Code);
  if (run.Code != run.Cur->Code || HotKeyCode(run.Key) == run.Cur->KeyCode) run.Shared.Done = true;
  run.FirstPass = false;
}

// The bar opens Cur's pull-down and takes its answer: a choice, a report of
// being left, a click it passed outwards, or the arrow that left it.
void RunBarPullDown(MenuRun& run) {
  MenuBar& bar = run.Bar;
  Menu& menu = *run.Cur->SubMenu;
  PlaceIfClosed(menu, BarItemX(bar.Root, run.Cur->Code) - Blanks(1), TextHeight(" ") + 3);
  run.Code = RunPullDown(bar, menu, run.Shared);
  if (run.Cur->ReportsLeaving && run.Code < 0) {
    run.Forced = run.Cur->Code;
    run.Shared.Done = true;
    run.Next = PassKey::Read;
  }
  if (bar.OutsideClick.Pending) {
    MouseSetPosition(bar.OutsideClick.X, bar.OutsideClick.Y);
    bool hit = false;
    bool missed = false;
    MouseOnBar(bar, run.Cur, hit, missed, true);
    EnterIfHit(run, hit);
    if (missed) {  // outside every pull-down and every label
      run.Code = run.Cur->Code;
      run.Forced = run.Cur->Code;
      run.Shared.Done = true;
      bar.OutsideClick.Pending = false;
    }
    // On a label: that item is Cur now and opens on the next pass.
  } else {
    run.Next = PassKey::Read;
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
  run.Code = RunPullDown(bar, sub, run.Shared);
  run.Key = run.Code > 0 ? EnterKey : NoKey;
  run.Next = PassKey::Read;
  if (bar.OutsideClick.Pending) {
    // The click travels outwards: an item here takes it, else this level closes too.
    MouseSetPosition(bar.OutsideClick.X, bar.OutsideClick.Y);
    bar.OutsideClick.Pending = false;
    run.Key = NoKey;
    bool hit = false;
    MouseInPullDown(bar, menu, run.Cur, hit, run.Key, true);
    EnterIfHit(run, hit);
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
  const bool leaving = cur.CloseMenu || run.Shared.Done || escaped;
  if (leaving) ClosePullDown(*run.PullDown);
  if (run.Code == cur.Code && !escaped) {
    bar.State = NextMenuState(bar.State, cur.Reopen ? MenuEvent::Return : MenuEvent::NoReturn);
  } else if (escaped) {
    bar.State = NextMenuState(bar.State, MenuEvent::NoReturn);
  }
  // A deeper level's choice leaves the state as that level set it.
  if (run.Code == cur.Code || run.Shared.Done || escaped) {
    bar.State = NextMenuState(bar.State, leaving ? MenuEvent::Close : MenuEvent::StayOpen);
  }
  run.Shared.Intact = false;
  return run.Code;
}

// Runs one open (or to be opened) pull-down; Done is reset for this level and
// set when a global hot key chose an item.
int RunPullDown(MenuBar& bar, Menu& menu, RunShared& shared) {
  shared.Done = false;
  MenuItem* cur = FindByCode(menu.First, menu.LastCode);
  if (cur == nullptr) return PullDownCancelled;
  MenuRun run(bar, &menu, menu.First, cur, shared);
  if (!IsOpen(&menu)) {
    OpenPullDown(bar, menu);
  } else if (cur->SubMenu == nullptr && !shared.Intact) {
    // The band may or may not have survived; removing only touches inverted
    // rows, so the first pass below leaves exactly one band.
    Band(run, *cur, false, true);
  }
  if (cur->SubMenu == nullptr) bar.State = NextMenuState(bar.State, MenuEvent::NoReturn);  // the descent ends here
  run.Key = NoKey;
  if (shared.Intact) {  // on the screen as it was left, band included
    run.FirstPass = false;
    run.Prev = cur;
  }
  do {
    ReadPass(run);
    TakeSidewaysArrow(run);
    if (run.Key.Key == KeyEnter && run.Cur->SubMenu != nullptr) RunInnerPullDown(run);
    if (run.Key.Key != KeyEnter && run.Key.Key != KeyEsc) run.Key = NoKey;
  } while (run.Key.Key != KeyEnter && run.Key.Key != KeyEsc && !shared.Done);
  return LeavePullDown(run);
}

}  // namespace

bool Returning(MenuState state) { return state == MenuState::ReturnOpen || state == MenuState::ReturnClosed; }

bool InnermostClosed(MenuState state) { return state == MenuState::Closed || state == MenuState::ReturnClosed; }

MenuState NextMenuState(MenuState state, MenuEvent event) {
  const bool returning = Returning(state);
  const bool closed = InnermostClosed(state);
  switch (event) {
    case MenuEvent::Close:
      return returning ? MenuState::ReturnClosed : MenuState::Closed;
    case MenuEvent::StayOpen:
      return returning ? MenuState::ReturnOpen : MenuState::LeftOpen;
    case MenuEvent::Return:
      return closed ? MenuState::ReturnClosed : MenuState::ReturnOpen;
    case MenuEvent::NoReturn:
      return closed ? MenuState::Closed : MenuState::LeftOpen;
  }
  return state;
}


int RunMenu(MenuBar& bar, MenuNext next) {
  MouseShowCursor();
  MouseSetXRange(0, GetMaxX());
  MouseSetYRange(0, GetMaxY());
  RunShared shared;
  shared.Intact = next == MenuNext::Intact;
  if (!InnermostClosed(bar.State) && !shared.Intact) CloseOpenMenus(bar);
  if (bar.Root == nullptr) return 0;

  MenuRun run(bar, nullptr, bar.Root, FindByCode(bar.Root, static_cast<uint8_t>(bar.CurrentCode & 0xFF)),
              shared);
  if (TwoColourScreen() && NoBarHighlight(bar)) {
    Band(run, *run.Cur, true, !bar.OutsideClick.Pending);
    if (run.Key.Key != NoKeyByte) run.Next = PassKey::ReadAhead;
  }
  if (bar.OutsideClick.Pending) run.Next = PassKey::Enter;  // a label clicked from a pull-down last time

  do {
    if (QuitRequested()) {  // a closed window ends the program from any level
      CloseEveryOpenMenu(bar);
      run.Code = bar.QuitCode;
      break;
    }
    bar.OutsideClick.Pending = false;
    run.Forced.reset();
    ReadPass(run);
    if (Returning(bar.State) && run.Cur->SubMenu == nullptr) bar.State = NextMenuState(bar.State, MenuEvent::NoReturn);
    if ((run.Key.Key == KeyEnter && run.Cur->SubMenu != nullptr) || Returning(bar.State)) RunBarPullDown(run);
    if (run.Forced) {
      run.Code = *run.Forced;
      if (run.Prev != run.Cur) MoveBarBand(bar, run.Prev, *run.Cur, run.Key);
    }
  } while (run.Key.Key != KeyEnter && !shared.Done);
  // A click on another label in the pass that a hot key ended made that label
  // current: the band goes with it, or the old one would stay on the bar.
  if (run.Prev != run.Cur && !run.Forced) MoveBarBand(bar, run.Prev, *run.Cur, run.Key);

  bar.CurrentCode = run.Cur->Code;
  return run.Code;
}

void CloseOpenMenus(MenuBar& bar) {
  std::vector<Menu*> path = OpenPath(bar);
  if (Returning(bar.State) && path.size() >= 2) {
    ClosePullDown(*path.back());  // the descent reopens it with fresh labels
  } else {
    for (auto it = path.rbegin(); it != path.rend(); ++it) ClosePullDown(**it);
  }
  bar.State = NextMenuState(bar.State, MenuEvent::Close);
}

// Every pull-down under first that is open loses its saved block without
// putting it back.
static void ForgetPullDowns(MenuItem* first) {
  for (MenuItem* item = first; item != nullptr; item = item->Next) {
    if (item->SubMenu == nullptr) continue;
    item->SubMenu->SavedImage.reset();
    item->SubMenu->SavedSize = 0;
    ForgetPullDowns(item->SubMenu->First);
  }
}

void ForgetOpenMenus(MenuBar& bar) {
  ForgetPullDowns(bar.Root);
  bar.State = NextMenuState(bar.State, MenuEvent::Close);
}

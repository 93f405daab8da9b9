/*
 * Turns keyboard and mouse state into what the menu runner acts on: a new current item, a key
 * replaced by Enter or Esc, or a command code. In each pass the runner reads a key, lets arrows or
 * a hot letter move the current item, runs the hit test of its level, and last searches the whole
 * tree for a hot key. Results go back through reference parameters and nothing is kept here
 * between calls; a click outside a pull-down travels in bar.OutsideClick.
 */
#include "ui/menu_keys.h"

#include <algorithm>
#include <string>

#include "core/graph.h"
#include "core/input.h"
#include "core/keys.h"
#include "ui/marked_text.h"

namespace {

// Compared for equality with the whole button state, so a second button held down makes neither
// constant match.
constexpr int RightButtonAlone = 2;
constexpr int LeftButtonAlone = 1;

uint8_t UpCase(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

// Alphabet place (A = 1) of the letter on the key with this scan code; 0 for
// the keys of the letter rows that carry no letter.
int AlphabetPlace(int scanCode) {
  const char letter = LetterOnScanCode(scanCode);
  return letter == '\0' ? 0 : letter - 'A' + 1;
}

int Blanks(int count) { return TextWidth(std::string(static_cast<size_t>(count), ' ')); }

// The hit tests fire with the left button alone down, or when forced to
// repeat the test for a click already recorded.
bool Armed(bool force) { return force || MouseButtonState() == LeftButtonAlone; }

}  // namespace

bool MenuKeyPressed() {
  if (KeyWaiting()) return true;
  const int buttons = MouseButtonState();
  if (buttons == 0) WaitingForInput();  // the menu's read pass: nothing happens until input comes
  return buttons == RightButtonAlone;
}

uint8_t MenuReadKey() {
  int c = NoKeyByte;
  // Blocks until there is a key or the right button. A 0 byte ends the loop too: the runner then
  // calls again for the scan code.
  do {
    // The button is looked at first: the press that made MenuKeyPressed true
    // may be over by the time the keyboard has been polled.
    const bool right = MouseButtonState() == RightButtonAlone;
    c = KeyWaiting() ? ReadKeyChar() : NoKeyByte;
    if (right) c = KeyEsc;
  } while (c == NoKeyByte);
  MouseShowCursor();
  return static_cast<uint8_t>(c);
}

int HotLetter(const MenuItem& item) {
  const size_t mark = item.Text.find('~');
  // A mark that ends the label has no letter after it.
  if (mark == std::string::npos || mark + 1 >= item.Text.size()) return -1;
  const uint8_t c = static_cast<uint8_t>(item.Text[mark + 1]);
  if (c == static_cast<uint8_t>(GlyphTripleBar)) return KeySpace;
  return UpCase(c);
}

void MatchHotLetter(MenuItem* first, MenuItem*& cur, KeyEvent& key) {
  key.Key = UpCase(key.Key);
  if (key.Key == NoKeyByte) return;  // "no key" is never a letter
  for (MenuItem* item = first; item != nullptr; item = item->Next) {
    if (HotLetter(*item) == key.Key) {
      cur = item;
      key.Key = KeyEnter;
      return;
    }
  }
}

int16_t HotKeyCode(KeyEvent key) {
  const int k = key.Key;
  // Ctrl+A arrives as 1 and gives 2001. NoKeyByte is above 25, so "no key" ends up as
  // NoHotKeyCode.
  if (!key.Extended) return k <= 25 ? static_cast<int16_t>(2000 + k) : NoHotKeyCode;
  // Q has scan code 16 and alphabet place 17, so Alt+Q gives 1017.
  if (k >= 16 && k <= 50) {
    const int place = AlphabetPlace(k);
    return place == 0 ? AltNonLetterCode : static_cast<int16_t>(1000 + place);
  }
  if (k >= ScanF1 && k <= ScanF1 + 9) return static_cast<int16_t>(100 + k - ScanF1);
  if (k >= ScanAltF1 && k <= ScanAltF1 + 9) return static_cast<int16_t>(1100 + k - ScanAltF1);
  if (k >= ScanCtrlF1 && k <= ScanCtrlF1 + 9) return static_cast<int16_t>(2100 + k - ScanCtrlF1);
  if (k >= ScanShiftF1 && k <= ScanShiftF1 + 9) return static_cast<int16_t>(3100 + k - ScanShiftF1);
  return NoHotKeyCode;
}

namespace {

const MenuItem* FindKeyCode(const MenuItem* first, int16_t keyCode) {
  // An item is tested before its own pull-down, and that pull-down before the next item, so the
  // earliest in this order wins a duplicate KeyCode.
  for (const MenuItem* item = first; item != nullptr; item = item->Next) {
    if (item->KeyCode == keyCode) return item;
    if (item->SubMenu != nullptr) {
      if (const MenuItem* found = FindKeyCode(item->SubMenu->First, keyCode)) return found;
    }
  }
  return nullptr;
}

}  // namespace

void FindHotKey(const MenuItem* first, KeyEvent key, int& code) {
  const int16_t keyCode = HotKeyCode(key);
  // Without a match code stays as it was; the runner compares it with the current item's Code to
  // see whether a hot key chose.
  if (keyCode == NoHotKeyCode || keyCode == AltNonLetterCode) return;
  if (const MenuItem* found = FindKeyCode(first, keyCode)) code = found->Code;
}

MenuItem* FindByCode(MenuItem* first, uint8_t code) {
  for (MenuItem* item = first; item != nullptr; item = item->Next) {
    if (item->Code == code) return item;
  }
  // Null for an empty list, which RunPullDown takes as cancelled.
  return first;
}

MenuItem* NextItem(MenuItem* first, MenuItem* item) {
  return (item == nullptr || item->Next == nullptr) ? first : item->Next;
}

MenuItem* PrevItem(MenuItem* first, MenuItem* item) {
  MenuItem* prev = first;
  if (first == nullptr) return nullptr;
  if (item == first) {
    while (prev->Next != nullptr) prev = prev->Next;
    return prev;
  }
  while (prev->Next != nullptr && prev->Next != item) prev = prev->Next;
  return prev;
}

void MouseOnBar(MenuBar& bar, MenuItem*& cur, bool& pendingEnter, bool& missed, bool force) {
  missed = true;
  if (!Armed(force)) return;
  const int x = MouseX();
  const int y = MouseY();
  const int blank = Blanks(1);
  // The bar ends where RunBarPullDown places its pull-downs, at text height plus 3.
  if (y >= TextHeight(" ") + 3) return;
  for (MenuItem* p = bar.Root; p != nullptr; p = p->Next) {
    const int left = BarItemX(bar.Root, p->Code) - blank;
    // A label reaches from one blank before its text to the next label's left edge; the last one
    // ends one blank after its text. With 8-pixel blanks, a last label at 100 that is 40 wide
    // takes 92 to 148.
    const int right = p->Next != nullptr
                          ? BarItemX(bar.Root, p->Next->Code) - blank
                          : BarItemX(bar.Root, p->Code) + TextWidth(StripMarks(p->Text)) + Blanks(2) - blank;
    if (x >= left && x <= right) {  // no early stop: the later label wins at a shared boundary
      cur = p;
      pendingEnter = true;
      missed = false;
    }
  }
  if (!missed) MouseSpendLeftPress();
}

void MouseInPullDown(MenuBar& bar, Menu& menu, MenuItem*& cur, bool& hit, KeyEvent& key, bool force) {
  if (!Armed(force)) return;
  const int x = MouseX();
  const int y = MouseY();
  const int left = menu.X + Blanks(1);
  const int right = menu.X + Blanks(3) + ItemsWidth(menu.First);
  if (x >= left && x <= right) {
    int top = menu.Y + TextHeight(" ");
    for (MenuItem* item = menu.First; item != nullptr; item = item->Next) {
      const std::string label = StripMarks(item->Text);
      // Both edges count, and the return gives a shared row to the upper item.
      if (y >= top && y <= top + TextHeight(label)) {
        cur = item;
        hit = true;
        key = NoKey;
        MouseSpendLeftPress();
        return;
      }
      top += TextHeight(" " + label + " ");
    }
  }
  // Pending is only set here, so RunInnerPullDown clears it before repeating the test one level
  // out.
  bar.OutsideClick.Pending = true;
  bar.OutsideClick.X = static_cast<int16_t>(std::clamp(x, -32768, 32767));
  bar.OutsideClick.Y = static_cast<int16_t>(std::clamp(y, -32768, 32767));
  // Esc makes the level close, which hands the recorded click to the level around it.
  key = KeyEvent{KeyEsc, false};
}

// Menu keys, hot letters, global hot-key codes, list navigation and the two
// mouse hit tests the menu runner uses. Nothing here draws.
#pragma once

#include <cstdint>

#include "ui/menu.h"

// The key being handled: a character, or the scan code of an extended key.
struct KeyEvent {
  uint8_t Key = 255;  // 255 = no key
  bool Extended = false;
};
constexpr uint8_t NoKeyByte = 255;
constexpr KeyEvent NoKey{};

// The code no item has: keys that must never match a hot key give it.
constexpr int16_t NoHotKeyCode = -32767;
// Alt with a non-letter key of the letter rows.
constexpr int16_t AltNonLetterCode = 968;
// Alt with a letter 'A'..'Z': 1001..1026.
constexpr int16_t AltLetterCode(char letter) { return static_cast<int16_t>(1000 + (letter - 'A' + 1)); }

// A key is waiting, or the right button alone is down (it reads as Esc). The
// menu runner's read: with no key and no button at all it tells the backend
// that the program waits for input (WaitingForInput, input.h).
bool MenuKeyPressed();
// The next key character, the right button reading as Esc and winning over a
// key read in the same pass; shows the mouse cursor afterwards.
uint8_t MenuReadKey();

// The upper-cased character after the first "~" of the label; the ≡ sign gives
// a blank. -1 when the label has no hot letter.
int HotLetter(const MenuItem& item);
// Upper-cases key; the first item of the list with that hot letter becomes cur
// and key becomes Enter. Without a match cur stays.
void MatchHotLetter(MenuItem* first, MenuItem*& cur, KeyEvent& key);
// The global hot-key code of a key (Alt+letter 1001..1026, F1..F10 100..109, ...).
int16_t HotKeyCode(KeyEvent key);
// Depth-first through the tree from first, pull-downs searched whether open or
// not: the first item whose KeyCode is the key's code gives its Code.
void FindHotKey(const MenuItem* first, KeyEvent key, int& code);

// The first item of the list with that code, or first when none has it.
MenuItem* FindByCode(MenuItem* first, uint8_t code);
// The item after item, wrapping to first.
MenuItem* NextItem(MenuItem* first, MenuItem* item);
// The item before item, wrapping to the last.
MenuItem* PrevItem(MenuItem* first, MenuItem* item);

// With the left button alone down (or force), a pointer over a bar label makes
// that item cur and sets pendingEnter; missed tells that no label was hit.
// At a shared boundary the later label wins. A press that hits is spent.
void MouseOnBar(MenuBar& bar, MenuItem*& cur, bool& pendingEnter, bool& missed, bool force);
// With the left button alone down (or force), the item of the open pull-down
// under the pointer becomes cur, hit is set and key cleared; a pointer over no
// item records the click in bar.OutsideClick and makes key Esc. A press that
// hits an item is spent; one outside is not (the enclosing level takes it).
void MouseInPullDown(MenuBar& bar, Menu& menu, MenuItem*& cur, bool& hit, KeyEvent& key, bool force);

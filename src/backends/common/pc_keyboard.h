// Key presses turned into the codes a PC keyboard delivers: characters, and
// extended keys as 0 followed by a set-1 scan code. One table for every
// backend: a key is known by its position on the keyboard (a USB HID usage,
// which is what SDL's scancodes number and what KeyboardEvent.code names) and
// by the character its layout puts on it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct PcKeys {
  std::array<int, 2> Codes{};
  int Count = 0;
  // Ctrl or Alt was held: the window system may send the key as text too, and the PC would not.
  bool SuppressText = false;
};

// Positions (USB HID usages, keyboard page) the table names.
namespace KeyPos {
constexpr int A = 4, Z = 29;
constexpr int Digit1 = 30, Digit0 = 39;
constexpr int Enter = 40, Escape = 41, Backspace = 42, Tab = 43, Space = 44;
constexpr int Minus = 45, Equal = 46, BracketLeft = 47, BracketRight = 48, Backslash = 49;
constexpr int Semicolon = 51, Quote = 52, Backquote = 53, Comma = 54, Period = 55, Slash = 56;
constexpr int F1 = 58, F12 = 69;
constexpr int Insert = 73, Home = 74, PageUp = 75, Delete = 76, End = 77, PageDown = 78;
constexpr int ArrowRight = 79, ArrowLeft = 80, ArrowDown = 81, ArrowUp = 82;
constexpr int NumpadEnter = 88, Numpad1 = 89, Numpad0 = 98, NumpadDecimal = 99;
// The digit keys run 1..9, 0 on the main block and on the keypad.
constexpr int Digit(int d) { return d == 0 ? Digit0 : Digit1 + d - 1; }
constexpr int Numpad(int d) { return d == 0 ? Numpad0 : Numpad1 + d - 1; }
}  // namespace KeyPos

struct KeyPress {
  int Position = 0;         // USB HID usage of the key pressed; 0 unknown
  char32_t Character = 0;   // the character the layout puts on the key, lower case; 0 for none
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
  bool AltGr = false;  // types the layout's third character; commands nothing
  bool NumLock = false;
};

// The PC codes of one key press (or repeat). Keys that type a character
// without Ctrl or Alt give no codes here: they arrive as text (TextToCp437).
PcKeys PcKeysForKeyDown(const KeyPress& k);
// Alt+Enter switches full screen and is not delivered.
bool IsFullScreenToggle(const KeyPress& k);
// The position KeyboardEvent.code names ("KeyG", "ArrowUp", "Numpad7"); 0 for any other.
int PositionOfCode(std::string_view code);
// Typed text (UTF-8) as code page 437 characters; what the code page lacks is dropped.
std::string TextToCp437(std::string_view utf8);
// A code page 437 character as the one code its key puts into the buffer.
PcKeys TypedCharacter(char c);
// The first code point of UTF-8 text, lower-cased for A-Z; 0 for text of more
// than one code point or none.
char32_t SingleCharacter(std::string_view utf8);

// The shared key table as the browser page feeds it: KeyboardEvent.code for
// the key's position, KeyboardEvent.key for the character on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/common/pc_keyboard.h"

namespace {

struct Mods {
  bool Shift = false, Ctrl = false, Alt = false, AltGr = false, NumLock = false;
};
// The constants below fill Mods by position, so the order of its fields must stay Shift, Ctrl,
// Alt, AltGr, NumLock.
constexpr Mods None{};
constexpr Mods Shift{true};
constexpr Mods Ctrl{false, true};
constexpr Mods Alt{false, false, true};
constexpr Mods NumLock{false, false, false, false, true};

// Builds the key press from the two browser strings. A named key such as "Enter" is no single
// character, so its Character is 0 and only its Position identifies it.
KeyPress Press(const char* code, const char* key, Mods m) {
  KeyPress k;
  k.Position = PositionOfCode(code);
  k.Character = SingleCharacter(key);
  k.Shift = m.Shift;
  k.Ctrl = m.Ctrl;
  k.Alt = m.Alt;
  k.AltGr = m.AltGr;
  k.NumLock = m.NumLock;
  return k;
}

TEST(PcKeyboard, BrowserKeysGiveThePcCodes) {
  struct Case {
    const char* code;
    const char* key;
    Mods mods;
    std::vector<int> codes;
  };
  // One code is a character, a leading 0 marks an extended key, and an empty list means the key
  // press itself puts nothing in the buffer. Ctrl with a letter gives its place in the alphabet: a
  // is 1, z is 26.
  const Case cases[] = {
      {"KeyG", "g", Alt, {0, 34}},
      {"KeyA", "q", Alt, {0, 30}},   // a French keyboard: Alt goes by the position
      {"KeyQ", "a", Ctrl, {1}},      // and Ctrl by the character on the key
      {"KeyE", "E", Alt, {0, 18}},
      {"KeyZ", "z", Ctrl, {26}},
      {"Digit2", "2", Ctrl, {0, 3}},
      {"Digit0", "0", Alt, {0, 129}},
      {"BracketLeft", "[", Ctrl, {27}},
      {"Slash", "/", Alt, {0, 53}},
      {"Enter", "Enter", None, {13}},
      {"NumpadEnter", "Enter", None, {13}},
      {"Enter", "Enter", Alt, {}},  // the full-screen switch
      {"Escape", "Escape", None, {27}},
      {"Backspace", "Backspace", None, {8}},
      {"Tab", "Tab", Shift, {0, 15}},
      {"Space", " ", None, {}},     // arrives as text
      {"Space", " ", Alt, {32}},
      {"ArrowUp", "ArrowUp", None, {0, 72}},
      {"ArrowLeft", "ArrowLeft", Ctrl, {0, 115}},
      {"Numpad8", "ArrowUp", None, {0, 72}},
      {"Numpad8", "8", NumLock, {}},
      {"NumpadDecimal", "Delete", None, {0, 83}},
      {"Numpad0", "Insert", None, {0, 82}},
      {"PageDown", "PageDown", None, {0, 81}},
      {"F1", "F1", None, {0, 59}},
      {"F10", "F10", Shift, {0, 93}},
      {"F12", "F12", Ctrl, {0, 137 + 1}},
      {"KeyQ", "@", Mods{false, false, false, true}, {}},  // AltGr types its character
      {"KeyE", "e", Mods{false, true, true}, {}},           // so does Ctrl+Alt
      {"KeyA", "a", None, {}},
  };
  for (const Case& c : cases) {
    const PcKeys k = PcKeysForKeyDown(Press(c.code, c.key, c.mods));
    // Only the first Count entries are compared; what the rest of Codes holds does not matter.
    EXPECT_EQ(std::vector<int>(k.Codes.begin(), k.Codes.begin() + k.Count), c.codes) << c.code << " " << c.key;
  }
}

TEST(PcKeyboard, CodesOutsideTheTableHaveNoPosition) {
  // Near misses: a small letter, numbers just outside F1 to F12, a digit too many, a prefix alone.
  // Each must give 0 and not the position of a neighbouring key.
  for (const char* code : {"", "Key", "KeyAB", "Keya", "F0", "F13", "F1a", "Digit10", "Numpad", "IntlRo", "MetaLeft"}) {
    EXPECT_EQ(PositionOfCode(code), 0) << code;
  }
  // Both ends of the letter range, where a shifted table would show.
  EXPECT_EQ(PositionOfCode("KeyA"), KeyPos::A);
  EXPECT_EQ(PositionOfCode("KeyZ"), KeyPos::Z);
  EXPECT_EQ(PositionOfCode("F12"), KeyPos::F12);
  EXPECT_EQ(PositionOfCode("Numpad9"), KeyPos::Numpad(9));
}

TEST(PcKeyboard, OnlyAltEnterSwitchesFullScreen) {
  // The same press gives no codes in the table above, so the program does not also receive an
  // Enter.
  EXPECT_TRUE(IsFullScreenToggle(Press("Enter", "Enter", Alt)));
  EXPECT_TRUE(IsFullScreenToggle(Press("NumpadEnter", "Enter", Alt)));
  EXPECT_FALSE(IsFullScreenToggle(Press("Enter", "Enter", None)));
  EXPECT_FALSE(IsFullScreenToggle(Press("KeyG", "g", Alt)));
}

TEST(PcKeyboard, TheCharacterOnAKeyIsOneCodePoint) {
  EXPECT_EQ(SingleCharacter("a"), U'a');
  // Capitals are folded to small letters, so a key gives one value with or without Shift.
  EXPECT_EQ(SingleCharacter("A"), U'a');
  // Two bytes of UTF-8 but one code point: 3 * 64 from the first byte plus 0x29 from the second is
  // 0xE9.
  EXPECT_EQ(SingleCharacter("\xC3\xA9"), U'\u00E9');
  EXPECT_EQ(SingleCharacter(""), 0u);
  EXPECT_EQ(SingleCharacter("ab"), 0u);
  EXPECT_EQ(SingleCharacter("Enter"), 0u);
  // A lead byte whose second byte is absent gives 0, like text of several characters.
  EXPECT_EQ(SingleCharacter("\xC3"), 0u);
}

}  // namespace

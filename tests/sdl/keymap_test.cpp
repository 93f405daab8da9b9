/*
 * Checks how SDL keyboard input becomes the codes a PC keyboard delivers. A key press goes through
 * PcKeysForKeyDown, which gives its codes, if it has them, and a flag for dropping the text SDL
 * sends along; plainly typed characters give no codes there and come through TextToCp437 instead.
 * The full-screen chord has its own test function, and PositionOfCode turns browser key names into
 * the same SDL positions. Each call gets all it needs as arguments, so the tests need no window,
 * event queue or order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/keys.h"
#include "backends/sdl/sdl_keymap.h"

namespace {

// Cuts Codes to its first Count entries, so that a key without codes compares equal to {} whatever
// the unused slots hold.
std::vector<int> CodesOf(const PcKeys& k) { return std::vector<int>(k.Codes.begin(), k.Codes.begin() + k.Count); }

struct KeyCase {
  const char* name;
  SDL_Keycode sym;
  SDL_Scancode scancode;
  Uint16 mod;
  // A leading 0 marks an extended key whose second code tells which one it is: Up is 0, 72. Empty
  // when the press itself delivers nothing.
  std::vector<int> codes;
  // True when text that comes with the same press must be dropped: Ctrl+A delivers 1, and an "a"
  // sent along with it would otherwise be typed as well.
  bool suppressText;
};

TEST(SdlKeymap, KeysArriveAsThePcDeliversThem) {
  // Modifiers move the function keys in blocks of ten: F1 is 59, with Shift 84, with Ctrl 94 and
  // with Alt 104, so Alt+F10 is 104 + 9 = 113. F11 and F12 lie outside these blocks. Ctrl and Alt
  // together, like AltGr, count as neither, because keyboard layouts use them to type characters;
  // such a press gives no codes and keeps its text.
  const KeyCase cases[] = {
      {"plain letter comes as text", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, {}, false},
      {"shifted letter comes as text", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, {}, false},
      {"space comes as text", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, {}, false},
      {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, {13}, false},
      {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, {13}, false},
      {"Ctrl+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL, {10}, true},
      {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, {27}, false},
      {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, {8}, false},
      {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, {9}, false},
      {"Shift+Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_RSHIFT, {0, 15}, false},
      {"Ctrl+A", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, {1}, true},
      {"Ctrl+Shift+C", SDLK_c, SDL_SCANCODE_C, KMOD_RCTRL | KMOD_LSHIFT, {3}, true},
      {"Ctrl+Z", SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL, {26}, true},
      {"Ctrl+[ is Esc", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_LCTRL, {27}, true},
      {"Ctrl+digit gives nothing", SDLK_1, SDL_SCANCODE_1, KMOD_LCTRL, {}, true},
      {"Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, {0, 72}, false},
      {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, {0, 75}, false},
      {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, {0, 77}, false},
      {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, {0, 80}, false},
      {"Shift+Down is Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_LSHIFT, {0, 80}, false},
      {"Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, {0, 71}, false},
      {"End", SDLK_END, SDL_SCANCODE_END, KMOD_NONE, {0, 79}, false},
      {"PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, {0, 73}, false},
      {"PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, {0, 81}, false},
      {"Ins", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, {0, 82}, false},
      {"Del", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, {0, 83}, false},
      {"Ctrl+Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL, {0, 115}, true},
      {"Ctrl+Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_LCTRL, {0, 116}, true},
      {"keypad 8 without Num Lock is Up", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, {0, 72}, false},
      {"keypad . without Num Lock is Del", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, {0, 83}, false},
      {"keypad 8 with Num Lock comes as text", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, {}, false},
      {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, {0, 59}, false},
      {"F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, {0, 68}, false},
      {"Shift+F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_LSHIFT, {0, 84}, false},
      {"Shift+F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_RSHIFT, {0, 93}, false},
      {"Ctrl+F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_LCTRL, {0, 94}, true},
      {"Ctrl+F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_RCTRL, {0, 103}, true},
      {"Alt+F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_LALT, {0, 104}, true},
      {"Alt+F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_RALT, {0, 113}, true},
      {"F11", SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, {0, 133}, false},
      {"F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, {0, 134}, false},
      {"Alt+G", SDLK_g, SDL_SCANCODE_G, KMOD_LALT, {0, 34}, true},
      {"Alt+Shift+G", SDLK_g, SDL_SCANCODE_G, KMOD_LALT | KMOD_LSHIFT, {0, 34}, true},
      {"right Alt+Q", SDLK_q, SDL_SCANCODE_Q, KMOD_RALT, {0, 16}, true},
      {"Alt+M", SDLK_m, SDL_SCANCODE_M, KMOD_LALT, {0, 50}, true},
      // A French keyboard: the key typing "q" sits where the US "A" is.
      {"Alt+letter goes by position", SDLK_q, SDL_SCANCODE_A, KMOD_LALT, {0, 30}, true},
      {"Alt+[", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_LALT, {0, 26}, true},
      {"Alt+1", SDLK_1, SDL_SCANCODE_1, KMOD_LALT, {0, 120}, true},
      {"Alt+Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_LALT, {0, 1}, true},
      {"Alt+Space is a blank", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_LALT, {32}, true},
      {"Alt+Enter is kept by the window", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, {}, true},
      {"AltGr types its character", SDLK_q, SDL_SCANCODE_Q, KMOD_RALT | KMOD_MODE, {}, false},
      {"Ctrl+Alt types its character", SDLK_e, SDL_SCANCODE_E, KMOD_LCTRL | KMOD_LALT, {}, false},
  };
  for (const KeyCase& c : cases) {
    const PcKeys k = PcKeysForKeyDown(c.sym, c.scancode, c.mod);
    EXPECT_EQ(CodesOf(k), c.codes) << c.name;
    // An empty code list alone is ambiguous, so the flag is checked too: a plain letter has it
    // false and arrives as text, while Ctrl+1 has it true and delivers nothing at all.
    EXPECT_EQ(k.SuppressText, c.suppressText) << c.name;
  }
}

TEST(SdlKeymap, EveryLetterWithAltOrCtrlHasItsCode) {
  for (int i = 0; i < 26; ++i) {
    // SDL numbers both the keycodes and the scancodes of A to Z consecutively, so one offset gives
    // a matching pair for each letter.
    const auto sym = static_cast<SDL_Keycode>(SDLK_a + i);
    const auto position = static_cast<SDL_Scancode>(SDL_SCANCODE_A + i);
    const int alt = AltLetterScanCode(static_cast<char>('A' + i));
    EXPECT_EQ(CodesOf(PcKeysForKeyDown(sym, position, KMOD_LALT)), (std::vector<int>{0, alt})) << char('A' + i);
    // The comparison above only shows that the two functions agree; these bounds also catch a
    // letter for which both give 0. The ends are Q at 16 and M at 50, as in the table of the test
    // before.
    EXPECT_GE(alt, 16);
    EXPECT_LE(alt, 50);
    // Ctrl with a letter gives its place in the alphabet as a single code without a leading 0: A
    // is 1, Z is 26.
    EXPECT_EQ(CodesOf(PcKeysForKeyDown(sym, position, KMOD_LCTRL)), (std::vector<int>{i + 1})) << char('A' + i);
  }
}

// Either Enter key with either Alt key switches, and both parts are needed. The same press has no
// codes in the key table above, so switching does not also reach the program as Enter.
TEST(SdlKeymap, AltEnterSwitchesFullScreenAndNothingElseDoes) {
  EXPECT_TRUE(IsFullScreenToggle(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT));
  EXPECT_TRUE(IsFullScreenToggle(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT));
  EXPECT_FALSE(IsFullScreenToggle(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE));
  EXPECT_FALSE(IsFullScreenToggle(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL));
  EXPECT_FALSE(IsFullScreenToggle(SDLK_g, SDL_SCANCODE_G, KMOD_LALT));
}

// UTF-8 goes in and one byte per character comes out. A character the page lacks is left out
// without a substitute, and the text after it still counts: "a", the euro sign and "b" give "ab".
TEST(SdlKeymap, TypedTextBecomesCodePage437) {
  struct Case {
    const char* utf8;
    std::string cp437;
  };
  // Some literals are split in two because a hex escape takes in all the hex digits that follow
  // it: without the break, the "b" after \xAC or the "a" after \xFF would become part of the
  // escape.
  const Case cases[] = {
      {"a", "a"},
      {"Y=X^2", "Y=X^2"},
      {"\xC3\xA9", "\x82"},          // é
      {"\xC3\xBC", "\x81"},          // ü
      {"\xC3\x87", "\x80"},          // Ç
      {"\xC2\xAB\xC2\xBB", "\xAE\xAF"},  // « »
      {"\xE2\x89\xA1", "\xF0"},      // ≡
      {"\xC2\xB0", "\xF8"},          // °
      {"\xCF\x80", "\xE3"},          // π
      {"\xC2\xA0", "\xFF"},          // no-break space
      {"a\xE2\x82\xAC" "b", "ab"},   // the euro sign is not in the code page
      {"\xF0\x9F\x98\x80", ""},      // nor is an emoji
      {"\x7F", ""},                  // delete is a key, not text
      {"\xFF" "a", "a"},             // a stray byte is skipped
      {"\xC3", ""},                  // a cut-off sequence gives nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextToCp437(c.utf8), c.cp437) << c.utf8;
  }
}

// The page names keys by KeyboardEvent.code; each name is the position SDL
// reports for the same key, so both backends deliver the same codes.
TEST(SdlKeymap, BrowserCodesNameTheKeysSdlReports) {
  struct Name {
    const char* code;
    SDL_Scancode scancode;
  };
  // The names tell where a key sits, not what it types, which suits the Alt codes, since they go
  // by position too. SDL puts 0 after 9 in both the digit row and the keypad, so adding the digit
  // to a base value would miss it; hence both ends of each row are listed.
  const Name names[] = {
      {"KeyA", SDL_SCANCODE_A},           {"KeyG", SDL_SCANCODE_G},
      {"KeyZ", SDL_SCANCODE_Z},           {"Digit1", SDL_SCANCODE_1},
      {"Digit9", SDL_SCANCODE_9},         {"Digit0", SDL_SCANCODE_0},
      {"Enter", SDL_SCANCODE_RETURN},     {"Escape", SDL_SCANCODE_ESCAPE},
      {"Backspace", SDL_SCANCODE_BACKSPACE}, {"Tab", SDL_SCANCODE_TAB},
      {"Space", SDL_SCANCODE_SPACE},      {"Minus", SDL_SCANCODE_MINUS},
      {"Equal", SDL_SCANCODE_EQUALS},     {"BracketLeft", SDL_SCANCODE_LEFTBRACKET},
      {"BracketRight", SDL_SCANCODE_RIGHTBRACKET}, {"Backslash", SDL_SCANCODE_BACKSLASH},
      {"Semicolon", SDL_SCANCODE_SEMICOLON}, {"Quote", SDL_SCANCODE_APOSTROPHE},
      {"Backquote", SDL_SCANCODE_GRAVE},  {"Comma", SDL_SCANCODE_COMMA},
      {"Period", SDL_SCANCODE_PERIOD},    {"Slash", SDL_SCANCODE_SLASH},
      {"F1", SDL_SCANCODE_F1},            {"F12", SDL_SCANCODE_F12},
      {"Insert", SDL_SCANCODE_INSERT},    {"Home", SDL_SCANCODE_HOME},
      {"PageUp", SDL_SCANCODE_PAGEUP},    {"Delete", SDL_SCANCODE_DELETE},
      {"End", SDL_SCANCODE_END},          {"PageDown", SDL_SCANCODE_PAGEDOWN},
      {"ArrowRight", SDL_SCANCODE_RIGHT}, {"ArrowLeft", SDL_SCANCODE_LEFT},
      {"ArrowDown", SDL_SCANCODE_DOWN},   {"ArrowUp", SDL_SCANCODE_UP},
      {"NumpadEnter", SDL_SCANCODE_KP_ENTER}, {"Numpad1", SDL_SCANCODE_KP_1},
      {"Numpad9", SDL_SCANCODE_KP_9},     {"Numpad0", SDL_SCANCODE_KP_0},
      {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD},
  };
  for (const Name& n : names) EXPECT_EQ(PositionOfCode(n.code), static_cast<int>(n.scancode)) << n.code;
}

}  // namespace

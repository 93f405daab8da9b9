#include "platform/sdl/sdl_keymap.h"

#include <cstdint>

#include "platform/keys.h"

namespace {

// Which modifiers command a key. AltGr (reported as Mode, or as Ctrl+Alt on
// some systems) types characters on many layouts, so it commands nothing.
struct Modifiers {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
};

Modifiers ModifiersOf(Uint16 mod) {
  Modifiers m;
  m.Shift = (mod & KMOD_SHIFT) != 0;
  m.Ctrl = (mod & KMOD_CTRL) != 0;
  m.Alt = (mod & KMOD_ALT) != 0;
  if ((mod & KMOD_MODE) != 0 || (m.Ctrl && m.Alt)) {
    m.Ctrl = false;
    m.Alt = false;
  }
  return m;
}

PcKeys Char(int c) {
  PcKeys k;
  k.Codes = {c, 0};
  k.Count = 1;
  return k;
}

PcKeys Extended(int scan) {
  PcKeys k;
  k.Codes = {0, scan};
  k.Count = 2;
  return k;
}

// The editing and cursor keys: scan code plain (and with Shift), with Ctrl, with Alt.
struct NavigationKey {
  SDL_Keycode Sym;
  SDL_Keycode KeypadSym;  // the same key on the keypad with Num Lock off
  int Plain, Ctrl, Alt;
};
constexpr NavigationKey NavigationKeys[] = {
    {SDLK_HOME, SDLK_KP_7, ScanHome, 119, 151},  {SDLK_UP, SDLK_KP_8, ScanUp, 141, 152},
    {SDLK_PAGEUP, SDLK_KP_9, ScanPgUp, 132, 153}, {SDLK_LEFT, SDLK_KP_4, ScanLeft, 115, 155},
    {SDLK_RIGHT, SDLK_KP_6, ScanRight, 116, 157}, {SDLK_END, SDLK_KP_1, ScanEnd, 117, 159},
    {SDLK_DOWN, SDLK_KP_2, ScanDown, 145, 160},   {SDLK_PAGEDOWN, SDLK_KP_3, ScanPgDn, 118, 161},
    {SDLK_INSERT, SDLK_KP_0, ScanIns, 146, 162},  {SDLK_DELETE, SDLK_KP_PERIOD, ScanDel, 147, 163},
};

// Keys other than letters whose Alt combination has a scan code, by physical position.
struct AltKey {
  SDL_Scancode Position;
  int Scan;
};
constexpr AltKey AltKeys[] = {
    {SDL_SCANCODE_1, 120},          {SDL_SCANCODE_2, 121},         {SDL_SCANCODE_3, 122},
    {SDL_SCANCODE_4, 123},          {SDL_SCANCODE_5, 124},         {SDL_SCANCODE_6, 125},
    {SDL_SCANCODE_7, 126},          {SDL_SCANCODE_8, 127},         {SDL_SCANCODE_9, 128},
    {SDL_SCANCODE_0, 129},          {SDL_SCANCODE_MINUS, 130},     {SDL_SCANCODE_EQUALS, 131},
    {SDL_SCANCODE_LEFTBRACKET, 26}, {SDL_SCANCODE_RIGHTBRACKET, 27}, {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},  {SDL_SCANCODE_GRAVE, 41},      {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_COMMA, 51},       {SDL_SCANCODE_PERIOD, 52},     {SDL_SCANCODE_SLASH, 53},
};

// Control characters that Ctrl gives with keys other than letters.
struct CtrlKey {
  SDL_Keycode Sym;
  int Char;
};
constexpr CtrlKey CtrlKeys[] = {
    {SDLK_LEFTBRACKET, 27}, {SDLK_BACKSLASH, 28}, {SDLK_RIGHTBRACKET, 29},
    {SDLK_6, 30},           {SDLK_MINUS, 31},
};

int FunctionKeyIndex(SDL_Keycode sym) {
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<int>(sym - SDLK_F1);
  return -1;
}

PcKeys FunctionKey(int index, const Modifiers& m) {
  if (index >= 10) {  // F11, F12
    const int f = index - 10;
    if (m.Alt) return Extended(139 + f);
    if (m.Ctrl) return Extended(137 + f);
    if (m.Shift) return Extended(135 + f);
    return Extended(ScanF11 + f);
  }
  if (m.Alt) return Extended(ScanAltF1 + index);
  if (m.Ctrl) return Extended(ScanCtrlF1 + index);
  if (m.Shift) return Extended(ScanShiftF1 + index);
  return Extended(ScanF1 + index);
}

bool NumLockOn(Uint16 mod) { return (mod & KMOD_NUM) != 0; }

// One code point from UTF-8; advances i. Malformed bytes give -1 and are skipped.
int32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  int32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return -1;
  }
  for (int n = 0; n < extra; ++n) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

// Code page 437, characters 128..255.
constexpr uint16_t Cp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

int Cp437Of(int32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return cp;
  if (cp == 0x03B2) return 0xE1;  // beta is typed where the PC shows its sharp s
  for (int i = 0; i < 128; ++i) {
    if (Cp437High[i] == cp) return 128 + i;
  }
  return -1;
}

PcKeys KeysFor(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
  const Modifiers m = ModifiersOf(mod);
  const PcKeys none;
  for (const NavigationKey& n : NavigationKeys) {
    if (sym == n.Sym || (sym == n.KeypadSym && !NumLockOn(mod))) {
      if (m.Alt) return Extended(n.Alt);
      if (m.Ctrl) return Extended(n.Ctrl);
      return Extended(n.Plain);
    }
  }
  const int f = FunctionKeyIndex(sym);
  if (f >= 0) return FunctionKey(f, m);

  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (m.Alt) return none;  // the full-screen switch
      return Char(m.Ctrl ? 10 : KeyEnter);
    case SDLK_ESCAPE:
      return m.Alt ? Extended(1) : Char(KeyEsc);
    case SDLK_BACKSPACE:
      if (m.Alt) return Extended(14);
      return Char(m.Ctrl ? 127 : KeyBackspace);
    case SDLK_TAB:
      if (m.Alt) return Extended(165);
      if (m.Ctrl) return Extended(148);
      if (m.Shift) return Extended(15);
      return Char(KeyTab);
    case SDLK_SPACE:
      if (m.Ctrl || m.Alt) return Char(KeySpace);
      return none;  // arrives as text
    default:
      break;
  }

  if (m.Alt) {
    // By the key's position, so that Alt+G is the same key on every layout.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
      const char letter = static_cast<char>('A' + (scancode - SDL_SCANCODE_A));
      return Extended(AltLetterScanCode(letter));
    }
    for (const AltKey& a : AltKeys) {
      if (scancode == a.Position) return Extended(a.Scan);
    }
    return none;
  }
  if (m.Ctrl) {
    // By the character on the key, as the PC's layout tables do.
    if (sym >= SDLK_a && sym <= SDLK_z) return Char(static_cast<int>(sym - SDLK_a) + 1);
    if (sym == SDLK_2) return Extended(3);  // Ctrl+@, the NUL character
    for (const CtrlKey& c : CtrlKeys) {
      if (sym == c.Sym) return Char(c.Char);
    }
  }
  return none;
}

}  // namespace

bool IsFullScreenToggle(SDL_Keycode sym, Uint16 mod) {
  return (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && ModifiersOf(mod).Alt;
}

PcKeys PcKeysForKeyDown(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
  PcKeys k = KeysFor(sym, scancode, mod);
  // With Ctrl or Alt held the PC delivers no character beside the key's codes.
  const Modifiers m = ModifiersOf(mod);
  k.SuppressText = m.Ctrl || m.Alt;
  return k;
}

std::string TextToCp437(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const int c = Cp437Of(NextCodePoint(utf8, i));
    if (c >= 0) out.push_back(static_cast<char>(c));
  }
  return out;
}

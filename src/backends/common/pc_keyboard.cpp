#include "backends/common/pc_keyboard.h"

#include "core/keys.h"

namespace {

// Which modifiers command a key. AltGr (or Ctrl and Alt together, as some
// systems report it) types characters on many layouts, so it commands nothing.
struct Modifiers {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
};

Modifiers ModifiersOf(const KeyPress& k) {
  Modifiers m{k.Shift, k.Ctrl, k.Alt};
  if (k.AltGr || (m.Ctrl && m.Alt)) {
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
  int Position;
  int KeypadPosition;  // the same key on the keypad with Num Lock off
  int Plain, Ctrl, Alt;
};
constexpr NavigationKey NavigationKeys[] = {
    {KeyPos::Home, KeyPos::Numpad(7), ScanHome, 119, 151},
    {KeyPos::ArrowUp, KeyPos::Numpad(8), ScanUp, 141, 152},
    {KeyPos::PageUp, KeyPos::Numpad(9), ScanPgUp, 132, 153},
    {KeyPos::ArrowLeft, KeyPos::Numpad(4), ScanLeft, 115, 155},
    {KeyPos::ArrowRight, KeyPos::Numpad(6), ScanRight, 116, 157},
    {KeyPos::End, KeyPos::Numpad(1), ScanEnd, 117, 159},
    {KeyPos::ArrowDown, KeyPos::Numpad(2), ScanDown, 145, 160},
    {KeyPos::PageDown, KeyPos::Numpad(3), ScanPgDn, 118, 161},
    {KeyPos::Insert, KeyPos::Numpad(0), ScanIns, 146, 162},
    {KeyPos::Delete, KeyPos::NumpadDecimal, ScanDel, 147, 163},
};

// Keys other than letters whose Alt combination has a scan code, by position.
struct AltKey {
  int Position;
  int Scan;
};
constexpr AltKey AltKeys[] = {
    {KeyPos::Digit(1), 120},     {KeyPos::Digit(2), 121},    {KeyPos::Digit(3), 122},
    {KeyPos::Digit(4), 123}, {KeyPos::Digit(5), 124},    {KeyPos::Digit(6), 125},
    {KeyPos::Digit(7), 126}, {KeyPos::Digit(8), 127},    {KeyPos::Digit(9), 128},
    {KeyPos::Digit(0), 129},     {KeyPos::Minus, 130},         {KeyPos::Equal, 131},
    {KeyPos::BracketLeft, 26}, {KeyPos::BracketRight, 27},   {KeyPos::Semicolon, 39},
    {KeyPos::Quote, 40},       {KeyPos::Backquote, 41},      {KeyPos::Backslash, 43},
    {KeyPos::Comma, 51},       {KeyPos::Period, 52},         {KeyPos::Slash, 53},
};

// Control characters that Ctrl gives with keys other than letters, by the
// character on the key, as the PC's layout tables do.
struct CtrlKey {
  char32_t Character;
  int Char;
};
constexpr CtrlKey CtrlKeys[] = {{U'[', 27}, {U'\\', 28}, {U']', 29}, {U'6', 30}, {U'-', 31}};

// KeyboardEvent.code of the positions; the letters and digits are named by rule.
struct CodeName {
  const char* Code;
  int Position;
};
constexpr CodeName CodeNames[] = {
    {"Enter", KeyPos::Enter},
    {"Escape", KeyPos::Escape},
    {"Backspace", KeyPos::Backspace},
    {"Tab", KeyPos::Tab},
    {"Space", KeyPos::Space},
    {"Minus", KeyPos::Minus},
    {"Equal", KeyPos::Equal},
    {"BracketLeft", KeyPos::BracketLeft},
    {"BracketRight", KeyPos::BracketRight},
    {"Backslash", KeyPos::Backslash},
    {"Semicolon", KeyPos::Semicolon},
    {"Quote", KeyPos::Quote},
    {"Backquote", KeyPos::Backquote},
    {"Comma", KeyPos::Comma},
    {"Period", KeyPos::Period},
    {"Slash", KeyPos::Slash},
    {"Insert", KeyPos::Insert},
    {"Home", KeyPos::Home},
    {"PageUp", KeyPos::PageUp},
    {"Delete", KeyPos::Delete},
    {"End", KeyPos::End},
    {"PageDown", KeyPos::PageDown},
    {"ArrowRight", KeyPos::ArrowRight},
    {"ArrowLeft", KeyPos::ArrowLeft},
    {"ArrowDown", KeyPos::ArrowDown},
    {"ArrowUp", KeyPos::ArrowUp},
    {"NumpadEnter", KeyPos::NumpadEnter},
    {"NumpadDecimal", KeyPos::NumpadDecimal},
};

// "F1".."F12", "Digit0".."Digit9", "Numpad0".."Numpad9", "KeyA".."KeyZ".
int NumberedPosition(std::string_view code) {
  auto numberAfter = [&](std::string_view prefix, int lo, int hi) {
    if (code.size() <= prefix.size() || code.substr(0, prefix.size()) != prefix) return -1;
    int n = 0;
    for (const char c : code.substr(prefix.size())) {
      if (c < '0' || c > '9' || n > hi) return -1;
      n = n * 10 + (c - '0');
    }
    return n >= lo && n <= hi ? n : -1;
  };
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    return KeyPos::A + (code[3] - 'A');
  }
  if (const int f = numberAfter("F", 1, 12); f > 0) return KeyPos::F1 + f - 1;
  if (const int d = numberAfter("Digit", 0, 9); d >= 0) return KeyPos::Digit(d);
  if (const int p = numberAfter("Numpad", 0, 9); p >= 0) return KeyPos::Numpad(p);
  return 0;
}

PcKeys FunctionKey(int index, const Modifiers& m) {
  if (index >= 10) {  // F11, F12
    const int f = index - 10;
    if (m.Alt) return Extended(ScanAltF11 + f);
    if (m.Ctrl) return Extended(ScanCtrlF11 + f);
    if (m.Shift) return Extended(ScanShiftF11 + f);
    return Extended(ScanF11 + f);
  }
  if (m.Alt) return Extended(ScanAltF1 + index);
  if (m.Ctrl) return Extended(ScanCtrlF1 + index);
  if (m.Shift) return Extended(ScanShiftF1 + index);
  return Extended(ScanF1 + index);
}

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

PcKeys KeysFor(const KeyPress& k) {
  const Modifiers m = ModifiersOf(k);
  const int at = k.Position;
  const PcKeys none;
  for (const NavigationKey& n : NavigationKeys) {
    if (at == n.Position || (at == n.KeypadPosition && !k.NumLock)) {
      if (m.Alt) return Extended(n.Alt);
      if (m.Ctrl) return Extended(n.Ctrl);
      return Extended(n.Plain);
    }
  }
  if (at >= KeyPos::F1 && at <= KeyPos::F12) return FunctionKey(at - KeyPos::F1, m);

  switch (at) {
    case KeyPos::Enter:
    case KeyPos::NumpadEnter:
      if (m.Alt) return none;  // the full-screen switch
      return Char(m.Ctrl ? 10 : KeyEnter);
    case KeyPos::Escape:
      return m.Alt ? Extended(1) : Char(KeyEsc);
    case KeyPos::Backspace:
      if (m.Alt) return Extended(14);
      return Char(m.Ctrl ? 127 : KeyBackspace);
    case KeyPos::Tab:
      if (m.Alt) return Extended(165);
      if (m.Ctrl) return Extended(148);
      if (m.Shift) return Extended(15);
      return Char(KeyTab);
    case KeyPos::Space:
      if (m.Ctrl || m.Alt) return Char(KeySpace);
      return none;  // arrives as text
    default:
      break;
  }

  if (m.Alt) {
    // By the key's position, so that Alt+G is the same key on every layout.
    if (at >= KeyPos::A && at <= KeyPos::Z) return Extended(AltLetterScanCode(static_cast<char>('A' + (at - KeyPos::A))));
    for (const AltKey& a : AltKeys) {
      if (at == a.Position) return Extended(a.Scan);
    }
    return none;
  }
  if (m.Ctrl) {
    // By the character on the key, as the PC's layout tables do.
    if (k.Character >= U'a' && k.Character <= U'z') return Char(static_cast<int>(k.Character - U'a') + 1);
    if (k.Character == U'2') return Extended(3);  // Ctrl+@, the NUL character
    for (const CtrlKey& c : CtrlKeys) {
      if (k.Character == c.Character) return Char(c.Char);
    }
  }
  return none;
}

}  // namespace

bool IsFullScreenToggle(const KeyPress& k) {
  return (k.Position == KeyPos::Enter || k.Position == KeyPos::NumpadEnter) && ModifiersOf(k).Alt;
}

PcKeys PcKeysForKeyDown(const KeyPress& k) {
  PcKeys keys = KeysFor(k);
  // With Ctrl or Alt held the PC delivers no character beside the key's codes.
  const Modifiers m = ModifiersOf(k);
  keys.SuppressText = m.Ctrl || m.Alt;
  return keys;
}

int PositionOfCode(std::string_view code) {
  for (const CodeName& c : CodeNames) {
    if (code == c.Code) return c.Position;
  }
  return NumberedPosition(code);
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

PcKeys TypedCharacter(char c) { return Char(static_cast<unsigned char>(c)); }

char32_t SingleCharacter(std::string_view utf8) {
  size_t i = 0;
  if (utf8.empty()) return 0;
  const int32_t cp = NextCodePoint(utf8, i);
  if (cp < 0 || i != utf8.size()) return 0;
  return cp >= 'A' && cp <= 'Z' ? static_cast<char32_t>(cp - 'A' + 'a') : static_cast<char32_t>(cp);
}

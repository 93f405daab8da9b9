// Key codes as the PC keyboard delivers them: plain characters, and extended
// keys as 0 followed by a set-1 scan code.
#pragma once

constexpr int KeyEnter = 13;
constexpr int KeyEsc = 27;
constexpr int KeyBackspace = 8;
constexpr int KeyTab = 9;
constexpr int KeySpace = 32;

// Scan codes of extended keys.
constexpr int ScanHome = 71;
constexpr int ScanUp = 72;
constexpr int ScanPgUp = 73;
constexpr int ScanLeft = 75;
constexpr int ScanRight = 77;
constexpr int ScanEnd = 79;
constexpr int ScanDown = 80;
constexpr int ScanPgDn = 81;
constexpr int ScanIns = 82;
constexpr int ScanDel = 83;
constexpr int ScanF1 = 59;   // F1..F10 = 59..68
constexpr int ScanShiftF1 = 84;  // Shift+F1..F10 = 84..93
constexpr int ScanCtrlF1 = 94;   // Ctrl+F1..F10 = 94..103
constexpr int ScanAltF1 = 104;   // Alt+F1..F10 = 104..113
constexpr int ScanF11 = 133;
constexpr int ScanF12 = 134;
constexpr int ScanShiftF11 = 135;  // Shift+F11, Shift+F12 = 135, 136
constexpr int ScanCtrlF11 = 137;   // Ctrl+F11, Ctrl+F12 = 137, 138
constexpr int ScanAltF11 = 139;    // Alt+F11, Alt+F12 = 139, 140

// The letter rows of the PC keyboard by scan code: Q W E R T Y U I O P = 16..25,
// A S D F G H J K L = 30..38, Z X C V B N M = 44..50.
constexpr int FirstLetterScanCode = 16;
constexpr int LastLetterScanCode = 50;

// The upper-case letter on the key with this scan code; 0 for any other key.
constexpr char LetterOnScanCode(int scanCode) {
  constexpr const char* rows = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
  if (scanCode < FirstLetterScanCode || scanCode > LastLetterScanCode) return '\0';
  return rows[scanCode - FirstLetterScanCode];
}

// Scan code of Alt+letter by the key's position; 0 for a non-letter.
constexpr int AltLetterScanCode(char letter) {
  const char up = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
  if (up == '\0') return 0;
  for (int code = FirstLetterScanCode; code <= LastLetterScanCode; ++code) {
    if (LetterOnScanCode(code) == up) return code;
  }
  return 0;
}
static_assert(AltLetterScanCode('g') == 34);
static_assert(AltLetterScanCode('Q') == 16);
static_assert(AltLetterScanCode('M') == 50);
static_assert(AltLetterScanCode('A') == 30);
static_assert(LetterOnScanCode(34) == 'G' && LetterOnScanCode(26) == '\0');

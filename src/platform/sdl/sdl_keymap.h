// SDL keyboard events turned into the codes a PC keyboard delivers: characters,
// and extended keys as 0 followed by a set-1 scan code.
#pragma once

#include <SDL_keyboard.h>

#include <array>
#include <string>
#include <string_view>

struct PcKeys {
  std::array<int, 2> Codes{};
  int Count = 0;
  // Ctrl or Alt was held: SDL may send the key as text too, and the PC would not.
  bool SuppressText = false;
};

// The PC codes of one key press (or repeat). Keys that type a character without
// Ctrl or Alt give no codes here: they arrive through TextToCp437.
PcKeys PcKeysForKeyDown(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod);
// Typed text (UTF-8) as code page 437 characters; what the code page lacks is dropped.
std::string TextToCp437(std::string_view utf8);
// Alt+Enter switches full screen and is not delivered.
bool IsFullScreenToggle(SDL_Keycode sym, Uint16 mod);

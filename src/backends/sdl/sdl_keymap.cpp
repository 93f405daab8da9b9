/*
 * Packs an SDL key event into a KeyPress, so that the shared keyboard table can decide both the PC
 * codes and the full-screen toggle.
 */
#include "backends/sdl/sdl_keymap.h"

KeyPress KeyPressOf(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
  KeyPress k;
  k.Position = static_cast<int>(scancode);
  // A key that types a character has that character as its keycode.
  if (sym > 0 && (sym & SDLK_SCANCODE_MASK) == 0) {
    // Letters are kept in lower case, 'Q' (81) becoming 'q' (113); whether Shift was held travels
    // separately in k.Shift.
    k.Character = sym >= 'A' && sym <= 'Z' ? static_cast<char32_t>(sym - 'A' + 'a') : static_cast<char32_t>(sym);
  }
  k.Shift = (mod & KMOD_SHIFT) != 0;
  k.Ctrl = (mod & KMOD_CTRL) != 0;
  k.Alt = (mod & KMOD_ALT) != 0;
  k.AltGr = (mod & KMOD_MODE) != 0;
  k.NumLock = (mod & KMOD_NUM) != 0;
  return k;
}

PcKeys PcKeysForKeyDown(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
  return PcKeysForKeyDown(KeyPressOf(sym, scancode, mod));
}

bool IsFullScreenToggle(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
  return IsFullScreenToggle(KeyPressOf(sym, scancode, mod));
}

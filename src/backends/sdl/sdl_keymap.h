// SDL keyboard events as key presses of the shared PC keyboard table
// (backends/common/pc_keyboard.h): SDL's scancodes are the keys' USB positions.
#pragma once

#include <SDL_keyboard.h>

#include "backends/common/pc_keyboard.h"

KeyPress KeyPressOf(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod);
// The PC codes of one key press (or repeat).
PcKeys PcKeysForKeyDown(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod);
// Alt+Enter switches full screen and is not delivered.
bool IsFullScreenToggle(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod);

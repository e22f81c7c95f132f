#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

namespace platform::sdl {

// The Windows virtual-key code of a physical key, 0 for keys the game has
// no code for. The keypad reads as digits with Num Lock on and as the
// navigation keys printed on it with Num Lock off, as on Windows.
int VirtualKey(SDL_Scancode scancode, bool numLock);

// The menu mnemonic a key press stands for (upper case), 0 if none.
// '?' sits on the '/' key of the usual layouts, so either reads as '?'.
char MnemonicOf(SDL_Keycode key);

}  // namespace platform::sdl

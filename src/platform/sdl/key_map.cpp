#include "platform/sdl/key_map.h"

#include <array>

#include "platform/input.h"

namespace platform::sdl {
namespace {

struct KeypadKey {
  SDL_Scancode scancode;
  int numLockOn;
  int numLockOff;
};

constexpr std::array<KeypadKey, 11> kKeypad = {{
    {SDL_SCANCODE_KP_0, 96, 45},        // Insert
    {SDL_SCANCODE_KP_1, 97, 35},        // End
    {SDL_SCANCODE_KP_2, 98, 40},        // Down
    {SDL_SCANCODE_KP_3, 99, 34},        // Page Down
    {SDL_SCANCODE_KP_4, 100, 37},       // Left
    {SDL_SCANCODE_KP_5, 101, 12},       // Clear
    {SDL_SCANCODE_KP_6, 102, 39},       // Right
    {SDL_SCANCODE_KP_7, 103, 36},       // Home
    {SDL_SCANCODE_KP_8, 104, 38},       // Up
    {SDL_SCANCODE_KP_9, 105, 33},       // Page Up
    {SDL_SCANCODE_KP_PERIOD, 110, 46},  // Delete
}};

struct FixedKey {
  SDL_Scancode scancode;
  int vk;
};

constexpr FixedKey kFixed[] = {
    {SDL_SCANCODE_RETURN, vk::Enter},
    {SDL_SCANCODE_KP_ENTER, vk::Enter},
    {SDL_SCANCODE_ESCAPE, vk::Escape},
    {SDL_SCANCODE_BACKSPACE, 8},
    {SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_SPACE, vk::Space},
    {SDL_SCANCODE_LSHIFT, vk::Shift},
    {SDL_SCANCODE_RSHIFT, vk::Shift},
    {SDL_SCANCODE_LCTRL, vk::Control},
    {SDL_SCANCODE_RCTRL, vk::Control},
    {SDL_SCANCODE_LALT, vk::Menu},
    {SDL_SCANCODE_RALT, vk::Menu},
    {SDL_SCANCODE_PAUSE, 19},
    {SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_PAGEUP, 33},
    {SDL_SCANCODE_PAGEDOWN, 34},
    {SDL_SCANCODE_END, 35},
    {SDL_SCANCODE_HOME, 36},
    {SDL_SCANCODE_LEFT, vk::Left},
    {SDL_SCANCODE_UP, vk::Up},
    {SDL_SCANCODE_RIGHT, vk::Right},
    {SDL_SCANCODE_DOWN, vk::Down},
    {SDL_SCANCODE_PRINTSCREEN, 44},
    {SDL_SCANCODE_INSERT, 45},
    {SDL_SCANCODE_DELETE, 46},
    {SDL_SCANCODE_LGUI, 91},
    {SDL_SCANCODE_RGUI, 92},
    {SDL_SCANCODE_APPLICATION, 93},
    {SDL_SCANCODE_KP_MULTIPLY, 106},
    {SDL_SCANCODE_KP_PLUS, 107},
    {SDL_SCANCODE_KP_MINUS, 109},
    {SDL_SCANCODE_KP_DIVIDE, 111},
    {SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDL_SCANCODE_SCROLLLOCK, 145},
    {SDL_SCANCODE_SEMICOLON, 186},
    {SDL_SCANCODE_EQUALS, 187},
    {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_PERIOD, 190},
    {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_GRAVE, 192},
    {SDL_SCANCODE_LEFTBRACKET, 219},
    // The key next to Enter and the extra key of ISO boards: both carry
    // the backslash somewhere, and the game toggles invulnerability on it.
    {SDL_SCANCODE_BACKSLASH, vk::Backslash},
    {SDL_SCANCODE_NONUSHASH, vk::Backslash},
    {SDL_SCANCODE_NONUSBACKSLASH, vk::Backslash},
    {SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_APOSTROPHE, 222},
};

}  // namespace

int VirtualKey(SDL_Scancode sc, bool numLock) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  if (sc == SDL_SCANCODE_0) return '0';
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return vk::F1 + (sc - SDL_SCANCODE_F1);
  for (const KeypadKey& k : kKeypad) {
    if (k.scancode == sc) return numLock ? k.numLockOn : k.numLockOff;
  }
  for (const FixedKey& k : kFixed) {
    if (k.scancode == sc) return k.vk;
  }
  return 0;
}

char MnemonicOf(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<char>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<char>(key);
  if (key == SDLK_SLASH || key == SDLK_QUESTION) return '?';
  return 0;
}

}  // namespace platform::sdl

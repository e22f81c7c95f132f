/*
 * Maps SDL key events to the codes the game expects. VirtualKey turns a physical scancode into a
 * Windows virtual-key code, and MnemonicOf turns a layout keycode into an upper-case menu
 * mnemonic. VirtualKey first computes letters, digits and F1 to F12 from their contiguous scancode
 * ranges. It then looks the keypad up in a table with one code per Num Lock state, and after that
 * searches a table of fixed codes. A scancode found in none of these yields 0.
 */
#include "platform/sdl/key_map.h"

#include <array>

#include "platform/input.h"

namespace platform::sdl {
namespace {

// A keypad key's code with Num Lock on and with it off; the 5 key has no navigation meaning and
// reads as Clear when Num Lock is off.
struct KeypadKey {
  SDL_Scancode scancode;
  int numLockOn;
  int numLockOff;
};

constexpr std::array<KeypadKey, 11> kKeypad = {{
    {SDL_SCANCODE_KP_0, vk::Numpad0, vk::Insert},
    {SDL_SCANCODE_KP_1, vk::Numpad1, vk::End},
    {SDL_SCANCODE_KP_2, vk::Numpad2, vk::Down},
    {SDL_SCANCODE_KP_3, vk::Numpad3, vk::PageDown},
    {SDL_SCANCODE_KP_4, vk::Numpad4, vk::Left},
    {SDL_SCANCODE_KP_5, vk::Numpad5, vk::Clear},
    {SDL_SCANCODE_KP_6, vk::Numpad6, vk::Right},
    {SDL_SCANCODE_KP_7, vk::Numpad7, vk::Home},
    {SDL_SCANCODE_KP_8, vk::Numpad8, vk::Up},
    {SDL_SCANCODE_KP_9, vk::Numpad9, vk::PageUp},
    {SDL_SCANCODE_KP_PERIOD, vk::Decimal, vk::Delete},
}};

struct FixedKey {
  SDL_Scancode scancode;
  int vk;
};

// Codes that do not depend on Num Lock; left and right modifiers collapse into one code each, and
// both Enter keys read as Enter.
constexpr FixedKey kFixed[] = {
    {SDL_SCANCODE_RETURN, vk::Enter},
    {SDL_SCANCODE_KP_ENTER, vk::Enter},
    {SDL_SCANCODE_ESCAPE, vk::Escape},
    {SDL_SCANCODE_BACKSPACE, vk::Backspace},
    {SDL_SCANCODE_TAB, vk::Tab},
    {SDL_SCANCODE_SPACE, vk::Space},
    {SDL_SCANCODE_LSHIFT, vk::Shift},
    {SDL_SCANCODE_RSHIFT, vk::Shift},
    {SDL_SCANCODE_LCTRL, vk::Control},
    {SDL_SCANCODE_RCTRL, vk::Control},
    {SDL_SCANCODE_LALT, vk::Menu},
    {SDL_SCANCODE_RALT, vk::Menu},
    {SDL_SCANCODE_PAUSE, vk::Pause},
    {SDL_SCANCODE_CAPSLOCK, vk::CapsLock},
    {SDL_SCANCODE_PAGEUP, vk::PageUp},
    {SDL_SCANCODE_PAGEDOWN, vk::PageDown},
    {SDL_SCANCODE_END, vk::End},
    {SDL_SCANCODE_HOME, vk::Home},
    {SDL_SCANCODE_LEFT, vk::Left},
    {SDL_SCANCODE_UP, vk::Up},
    {SDL_SCANCODE_RIGHT, vk::Right},
    {SDL_SCANCODE_DOWN, vk::Down},
    {SDL_SCANCODE_PRINTSCREEN, vk::PrintScreen},
    {SDL_SCANCODE_INSERT, vk::Insert},
    {SDL_SCANCODE_DELETE, vk::Delete},
    {SDL_SCANCODE_LGUI, vk::LeftWin},
    {SDL_SCANCODE_RGUI, vk::RightWin},
    {SDL_SCANCODE_APPLICATION, vk::Apps},
    {SDL_SCANCODE_KP_MULTIPLY, vk::Multiply},
    {SDL_SCANCODE_KP_PLUS, vk::Add},
    {SDL_SCANCODE_KP_MINUS, vk::Subtract},
    {SDL_SCANCODE_KP_DIVIDE, vk::Divide},
    {SDL_SCANCODE_NUMLOCKCLEAR, vk::NumLock},
    {SDL_SCANCODE_SCROLLLOCK, vk::ScrollLock},
    {SDL_SCANCODE_SEMICOLON, vk::Semicolon},
    {SDL_SCANCODE_EQUALS, vk::Equals},
    {SDL_SCANCODE_COMMA, vk::Comma},
    {SDL_SCANCODE_MINUS, vk::Minus},
    {SDL_SCANCODE_PERIOD, vk::Period},
    {SDL_SCANCODE_SLASH, vk::Slash},
    {SDL_SCANCODE_GRAVE, vk::Grave},
    {SDL_SCANCODE_LEFTBRACKET, vk::LeftBracket},
    // The key next to Enter and the extra key of ISO boards: both carry
    // the backslash somewhere, and the game toggles invulnerability on it.
    {SDL_SCANCODE_BACKSLASH, vk::Backslash},
    {SDL_SCANCODE_NONUSHASH, vk::Backslash},
    {SDL_SCANCODE_NONUSBACKSLASH, vk::Backslash},
    {SDL_SCANCODE_RIGHTBRACKET, vk::RightBracket},
    {SDL_SCANCODE_APOSTROPHE, vk::Apostrophe},
};

}  // namespace

int VirtualKey(SDL_Scancode sc, bool numLock) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  // SDL orders the digit row 1 to 9 and then 0, so 0 is matched on its own; for example
  // SDL_SCANCODE_3 is SDL_SCANCODE_1 + 2, giving '3'.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  if (sc == SDL_SCANCODE_0) return '0';
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return vk::F1 + (sc - SDL_SCANCODE_F1);
  for (const KeypadKey& k : kKeypad) {
    // For example, SDL_SCANCODE_KP_8 yields vk::Numpad8 with numLock true and vk::Up with it
    // false.
    if (k.scancode == sc) return numLock ? k.numLockOn : k.numLockOff;
  }
  for (const FixedKey& k : kFixed) {
    if (k.scancode == sc) return k.vk;
  }
  // 0 means no code: KeyState::Press ignores it, and MainWindow sends no key-down for it.
  return 0;
}

// Letter keycodes are lower-case characters, so SDLK_b yields 'B'; digit keycodes are their own
// characters and come back unchanged.
char MnemonicOf(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<char>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<char>(key);
  if (key == SDLK_SLASH || key == SDLK_QUESTION) return '?';
  return 0;
}

}  // namespace platform::sdl

#include <SDL.h>
#include <windows.h>

#include "platform/sdl/key_map.h"
#include "platform/sdl/lost_key_ups.h"

namespace platform::sdl {
namespace {

// Bit 30 of a key message: the key was down before this message.
constexpr Sint64 kWasDown = Sint64{1} << 30;

bool HeldBySdl(WPARAM code) {
  int count = 0;
  const Uint8* held = SDL_GetKeyboardState(&count);
  for (int i = 0; i < count; ++i) {
    const auto sc = static_cast<SDL_Scancode>(i);
    if (held[i] != 0 && (VirtualKey(sc, true) == static_cast<int>(code) ||
                         VirtualKey(sc, false) == static_cast<int>(code)))
      return true;
  }
  return false;
}

// Runs before SDL reads the message.
void SDLCALL Look(void*, void*, unsigned int message, Uint64 wParam, Sint64 lParam) {
  if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) return;
  if ((lParam & kWasDown) != 0) return;
  // Releases every key SDL holds; those still held come back as pressed
  // with their next repeat.
  if (HeldBySdl(static_cast<WPARAM>(wParam))) SDL_ResetKeyboard();
}

}  // namespace

void MendLostKeyUps() { SDL_SetWindowsMessageHook(Look, nullptr); }

}  // namespace platform::sdl

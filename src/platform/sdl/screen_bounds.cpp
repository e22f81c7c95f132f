/*
 * Gives display 0's bounds, else its desktop mode's size at the origin, else zero size.
 */
#include "platform/sdl/screen_bounds.h"

namespace platform::sdl {

SDL_Rect SdlScreenBounds() {
  SDL_Rect r{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(0, &r) != 0) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) r = {0, 0, mode.w, mode.h};
  }
  return r;
}

}  // namespace platform::sdl

#include "platform/sdl/screen_bounds.h"

namespace platform::sdl {

SDL_Rect ScreenBounds() {
  SDL_Rect r{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(0, &r) != 0) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) r = {0, 0, mode.w, mode.h};
  }
  return r;
}

// SDL reads the displays again on the system's word, and says so.
void WatchScreen(SDL_Window*) {}

bool ScreenMayHaveChanged(const SDL_Event& e) { return e.type == SDL_DISPLAYEVENT; }

}  // namespace platform::sdl

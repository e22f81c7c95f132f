#include "platform/sdl/screen_bounds.h"

namespace platform::sdl {

SDL_Rect ScreenBounds() { return SdlScreenBounds(); }

// The page's canvas keeps its size; the windows in it are laid out there.
void WatchScreen(SDL_Window*) {}

bool ScreenMayHaveChanged(const SDL_Event&) { return false; }

}  // namespace platform::sdl

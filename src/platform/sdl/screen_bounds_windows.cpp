#include "platform/sdl/screen_bounds.h"

namespace platform::sdl {

SDL_Rect ScreenBounds() { return SdlScreenBounds(); }

// SDL reads the displays again on the system's word, and says so.
void WatchScreen(SDL_Window*) {}

bool ScreenMayHaveChanged(const SDL_Event& e) { return e.type == SDL_DISPLAYEVENT; }

}  // namespace platform::sdl

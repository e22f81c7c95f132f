#pragma once

#include <SDL.h>

namespace platform::sdl {

// The screen may change size while the game runs (another resolution, a
// monitor swapped). SDL 2.26 follows that on Windows, with a display event,
// but on X11 keeps the bounds it read at start and says nothing.

// Starts noticing such changes, once the game's window is open.
void WatchScreen(SDL_Window* window);

// Whether the screen may have changed with this event, just taken from the
// queue.
bool ScreenMayHaveChanged(const SDL_Event& e);

// Display 0 as it is now.
SDL_Rect ScreenBounds();

// Display 0 as SDL last read it (the desktop mode when it gives no bounds).
SDL_Rect SdlScreenBounds();

}  // namespace platform::sdl

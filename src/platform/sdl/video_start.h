#pragma once

#include "platform/field_view.h"

namespace platform::sdl {

// Starts SDL's video on the display the environment names. Unless
// SDL_VIDEODRIVER chooses, only a real display (DISPLAY or
// WAYLAND_DISPLAY) will do: SDL would otherwise fall back to drawing off
// screen, and the game would wait for a player who cannot see it.
// Throws std::runtime_error when no display is named, and EDisplayError
// (sdl_backend.h) with the variables that name it and the cause when it
// cannot be opened.
void StartVideo();

// The display mode this system can give for the one asked: the same on a
// desktop.
TDisplayMode DisplayModeHere(const TDisplayMode& asked);

// Whether the player may switch between full screen and a window (F11,
// Alt+Enter): on a desktop, not in a page, where the tab is the screen.
bool DisplaySwitches();

}  // namespace platform::sdl

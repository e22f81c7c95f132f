#pragma once

namespace platform::sdl {

// Starts SDL's video on the display the environment names. Unless
// SDL_VIDEODRIVER chooses, only a real display (DISPLAY or
// WAYLAND_DISPLAY) will do: SDL would otherwise fall back to drawing off
// screen, and the game would wait for a player who cannot see it.
// Throws std::runtime_error naming the display when there is none or it
// cannot be opened.
void StartVideo();

}  // namespace platform::sdl

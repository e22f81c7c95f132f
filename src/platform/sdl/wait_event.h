#pragma once

#include <SDL.h>

namespace platform::sdl {

// Waits up to `wait` ms (without end when negative) for an event; true
// with the event in `e`, false when the time ran out.
bool WaitEvent(SDL_Event& e, int wait);

}  // namespace platform::sdl

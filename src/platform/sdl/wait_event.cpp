/*
 * Picks SDL's endless or timed wait by the sign of wait.
 */
#include "platform/sdl/wait_event.h"

namespace platform::sdl {

bool WaitEvent(SDL_Event& e, int wait) {
  return wait < 0 ? SDL_WaitEvent(&e) != 0 : SDL_WaitEventTimeout(&e, wait) != 0;
}

}  // namespace platform::sdl

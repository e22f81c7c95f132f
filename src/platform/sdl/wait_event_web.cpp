#include <emscripten.h>

#include "platform/sdl/wait_event.h"

namespace platform::sdl {

namespace {
// How long a wait without end naps before it looks again: what the player
// does in a dialog shows within a frame of the display.
constexpr int kNapMs = 16;
}  // namespace

// SDL's own wait looks every millisecond, each look a wake-up of the page's
// thread (as many as the game's ticks cost again). In a page the events
// come in while the thread is handed back to the browser, into SDL's queue,
// so one nap until the frame timer is due serves as well.
bool WaitEvent(SDL_Event& e, int wait) {
  if (SDL_PollEvent(&e) != 0) return true;
  emscripten_sleep(static_cast<unsigned>(wait < 0 ? kNapMs : wait));
  return SDL_PollEvent(&e) != 0;
}

}  // namespace platform::sdl

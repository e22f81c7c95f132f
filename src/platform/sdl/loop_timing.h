#pragma once

#include "platform/timer.h"

namespace platform::sdl {

// How long the message loop may sleep before the frame timer is due:
// -1 means until the next event (timer off, or the application inactive).
// Rounded up, so the loop never wakes a little early and spins.
int WaitMilliseconds(const TDXTimer& timer, bool active, Clock::time_point now);

}  // namespace platform::sdl

#include "platform/sdl/x11_errors.h"

namespace platform::sdl {

// Windows has no X display, so no late wakeup can end the program there.
void TolerateLateWakeups() {}

}  // namespace platform::sdl

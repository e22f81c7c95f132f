#include "platform/sdl/x11_errors.h"

namespace platform::sdl {

// No X display in a browser.
void TolerateLateWakeups() {}

}  // namespace platform::sdl

#include "platform/sdl/quiet_alsa.h"

namespace platform::sdl {

// The browser's sound reports nothing on standard error.
void QuietAlsa() {}

}  // namespace platform::sdl

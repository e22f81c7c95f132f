#include "platform/sdl/quiet_alsa.h"

namespace platform::sdl {

// Windows has no ALSA: what this works around on Linux does not happen there.
void QuietAlsa() {}

}  // namespace platform::sdl

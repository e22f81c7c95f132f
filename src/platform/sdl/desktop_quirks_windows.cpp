// Windows has neither ALSA nor X: what these work around on Linux does not
// happen there.
#include "platform/sdl/quiet_alsa.h"
#include "platform/sdl/x11_errors.h"

namespace platform::sdl {

void QuietAlsa() {}
void TolerateLateWakeups() {}

}  // namespace platform::sdl

#include "platform/sdl/lost_key_ups.h"

namespace platform::sdl {

// SDL's own drivers here match their key state to the system's when the
// keyboard moves from one window to another.
void MendLostKeyUps() {}

}  // namespace platform::sdl

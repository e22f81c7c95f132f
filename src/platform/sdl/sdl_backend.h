#pragma once

#include <memory>

#include "platform/backend.h"
#include "platform/field_view.h"

namespace platform {

// The backend that draws, plays and reads the keyboard and gamepads through SDL.
// Throws std::runtime_error when there is no display to open.
std::unique_ptr<Backend> MakeSdlBackend(const TDisplayMode& mode = {});

}  // namespace platform

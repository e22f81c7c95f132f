#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/field_view.h"

namespace platform {

// No display would open. The variables that named it hold whatever the
// environment gave, and SDL's words may repeat them: both are kept out of
// what() for the caller to escape before they reach a terminal.
class EDisplayError : public std::runtime_error {
 public:
  EDisplayError(std::vector<std::pair<std::string, std::string>> named, std::string cause)
      : std::runtime_error("cannot open the display"),
        Named(std::move(named)),
        Cause(std::move(cause)) {}

  std::vector<std::pair<std::string, std::string>> Named;  // {"DISPLAY", ":0"}, ...
  std::string Cause;
};

// The backend that draws, plays and reads the keyboard and gamepads through SDL.
// Throws EDisplayError when the display will not open, and std::runtime_error
// when none is named. F11 and Alt+Enter switch the main window between full
// screen and a window; `switched` hears each switch.
std::unique_ptr<Backend> MakeSdlBackend(const TDisplayMode& mode = {},
                                        std::function<void(bool windowed)> switched = {});

}  // namespace platform

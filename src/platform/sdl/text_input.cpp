#include "platform/sdl/text_input.h"

#include <SDL.h>

namespace platform::sdl {

// The desktop's input methods reach SDL through the system's window.
void SetTextInput(bool on) {
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

}  // namespace platform::sdl

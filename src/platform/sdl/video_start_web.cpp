#include <SDL.h>

#include <stdexcept>
#include <string>

#include "platform/sdl/video_start.h"

namespace platform::sdl {

// The page's canvas is the display; there is nothing to choose.
void StartVideo() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("video: ") + SDL_GetError());
}

// The canvas fills the tab and follows its size: the field goes in it as in
// a window, at the largest whole scale that fits.
TDisplayMode DisplayModeHere(const TDisplayMode& asked) {
  TDisplayMode mode = asked;
  mode.Windowed = true;
  return mode;
}

// The browser's own full screen is the player's to choose (F11 there); the
// game's switch would only save a choice the page cannot honour.
bool DisplaySwitches() { return false; }

}  // namespace platform::sdl

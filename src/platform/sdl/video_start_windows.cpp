#include <SDL.h>

#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/video_start.h"

namespace platform::sdl {

// Windows always has its desktop; only SDL_VIDEODRIVER may name another
// driver, and the message names it when that fails. A set but empty value
// is unset here already: SDL reads the environment through
// GetEnvironmentVariable, whose 0 for an empty value it takes as absent.
void StartVideo() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return;
  std::vector<std::pair<std::string, std::string>> named;
  if (const char* driver = SDL_getenv("SDL_VIDEODRIVER"); driver != nullptr && *driver != '\0')
    named.emplace_back("SDL_VIDEODRIVER", driver);
  throw EDisplayError(std::move(named), SDL_GetError());
}

TDisplayMode DisplayModeHere(const TDisplayMode& asked) { return asked; }

bool DisplaySwitches() { return true; }

}  // namespace platform::sdl

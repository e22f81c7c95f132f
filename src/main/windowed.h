#pragma once

#include <string>

#include "platform/backend.h"

namespace app {

// The game in its window: the About box as a splash first, and the main
// window only once the player has dismissed it. Returns when the game has
// ended, or at once when a signal ended the loops.
void RunGame(platform::Backend& backend, bool demo, const std::string& scoreFile);

}  // namespace app

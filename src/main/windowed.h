#pragma once

#include <functional>
#include <string>

#include "platform/backend.h"

namespace app {

class TReplayRecorder;

// The player's Sound choice: whether the game starts with it on, and who
// hears when the player changes it from the menu.
struct SoundChoice {
  bool on = true;
  std::function<void(bool on)> changed;
};

// The game in its window: the About box as a splash first, and the main
// window only once the player has dismissed it. Returns when the game has
// ended, or at once when a signal ended the loops. With a recorder (which
// `backend` then is), every game played is recorded. `invulnerable`: the
// first game begins with the ship invulnerable, as the key switches it.
void RunGame(platform::Backend& backend, bool demo, const std::string& scoreFile,
             const SoundChoice& sound = {}, TReplayRecorder* recorder = nullptr,
             bool invulnerable = false);

}  // namespace app

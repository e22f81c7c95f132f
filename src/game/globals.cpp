/*
 * Defines the one global state object, and plays sounds only while a bank exists.
 */
#include "game/globals.h"

#include "platform/sound.h"

namespace game {

constinit TGlobals Globals;

void PlaySound(assets::Sfx item) {
  if (Sounds != nullptr) Sounds->Play(assets::Index(item));
}

}  // namespace game

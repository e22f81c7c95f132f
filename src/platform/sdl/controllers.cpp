/*
 * Keeps the open game controllers in pads_, matched by their joystick instance ids. Add opens
 * nothing unless Start brought the subsystem up. It skips a device that is already open, so a
 * repeated announcement still gives one pad. Remove closes the pad with the given id, and Stop
 * closes them all, shutting the subsystem only if Start opened it.
 */
#include "platform/sdl/controllers.h"

#include <algorithm>

namespace platform::sdl {
namespace {

SDL_JoystickID PadId(SDL_GameController* pad) {
  return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

}  // namespace

void Controllers::Start() {
  // Buttons by position: the south one fires on every make of pad.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void Controllers::Stop() {
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

void Controllers::Add(int deviceIndex) {
  if (!started_) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (std::any_of(pads_.begin(), pads_.end(), [id](auto* pad) { return PadId(pad) == id; })) return;
  if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) pads_.push_back(pad);
}

void Controllers::Remove(SDL_JoystickID id) {
  const auto it =
      std::find_if(pads_.begin(), pads_.end(), [id](auto* pad) { return PadId(pad) == id; });
  if (it == pads_.end()) return;
  SDL_GameControllerClose(*it);
  pads_.erase(it);
}

}  // namespace platform::sdl

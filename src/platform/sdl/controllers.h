#pragma once

#include <SDL.h>

#include <vector>

namespace platform::sdl {

// The game controllers open for the game. Nothing is looked for before
// Start: looking takes a while, and the pads already plugged in then
// arrive as devices added. Without any the game is played on the keyboard.
class Controllers {
 public:
  Controllers() = default;
  ~Controllers() { Stop(); }
  Controllers(const Controllers&) = delete;
  Controllers& operator=(const Controllers&) = delete;

  void Start();
  // Closes every pad and stops looking.
  void Stop();
  // A device was added, or announced again: opened once.
  void Add(int deviceIndex);
  void Remove(SDL_JoystickID id);
  bool Any() const { return !pads_.empty(); }

 private:
  std::vector<SDL_GameController*> pads_;
  bool started_ = false;
};

}  // namespace platform::sdl

#pragma once

#include <SDL.h>

#include "platform/backend.h"

namespace platform::sdl {

// The mouse pointer, in the system's shapes, each made when first shown.
class Pointer {
 public:
  Pointer() = default;
  ~Pointer();
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;

  // Shows the pointer in this shape (the arrow where the system has no
  // hand), or hides it for TCursor::None.
  void Show(TCursor cursor);

 private:
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* hand_ = nullptr;
};

}  // namespace platform::sdl

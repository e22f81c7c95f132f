/*
 * Creates the system arrow and hand cursors on first need, switches between them and frees them
 * with the object; TCursor::None only hides the pointer.
 */
#include "platform/sdl/pointer.h"

namespace platform::sdl {

Pointer::~Pointer() {
  if (arrow_ != nullptr) SDL_FreeCursor(arrow_);
  if (hand_ != nullptr) SDL_FreeCursor(hand_);
}

void Pointer::Show(TCursor cursor) {
  const bool show = cursor != TCursor::None;
  if (show) {
    if (arrow_ == nullptr) arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (cursor == TCursor::Hand && hand_ == nullptr)
      hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    // A hand the system failed to make falls back to the arrow.
    SDL_Cursor* shape = cursor == TCursor::Hand && hand_ != nullptr ? hand_ : arrow_;
    if (shape != nullptr) SDL_SetCursor(shape);
  }
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace platform::sdl

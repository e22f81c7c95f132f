#pragma once

#include <SDL.h>

#include <bitset>

#include "platform/backend.h"
#include "platform/sdl/frame_window.h"

namespace platform::sdl {

// A dialog's own window, centred on the screen above the main window: it
// feeds the dialog its input and shows what the dialog paints.
class ModalHost {
 public:
  // owner may be null (the splash comes before the main window).
  ModalHost(ModalWindow& dialog, SDL_Window* owner);

  Uint32 Id() const { return frame_.Id(); }
  SDL_Window* Window() const { return frame_.Window(); }
  bool Focused() const { return focused_; }

  void Handle(const SDL_Event& e);
  // Repaints after input or exposure; dialogs change only through those.
  void Flush();
  // Something covered the dialog: paint it at the next Flush.
  void Invalidate() { dirty_ = true; }

 private:
  void HandleWindow(const SDL_WindowEvent& w);
  void HandleKeyDown(const SDL_KeyboardEvent& k);
  void HandleKeyUp(const SDL_KeyboardEvent& k);
  void Paint();
  // Paints the dialog and hands the picture to the window; Send shows it.
  void Compose();
  void Send();

  ModalWindow* dialog_;
  FrameWindow frame_;
  TBitmap client_;
  std::bitset<SDL_NUM_SCANCODES> pressed_;  // keys that went down in this dialog
  bool heldOver_ = false;                   // the last key-down came from such a key
  bool focused_ = false;
  bool dirty_ = true;
};

}  // namespace platform::sdl

#pragma once

#include <SDL.h>

#include <bitset>

#include "platform/backend.h"
#include "platform/sdl/frame_window.h"

namespace platform::sdl {

// A dialog's own window above its owner: it feeds the dialog its input and
// shows what the dialog paints.
class ModalHost {
 public:
  enum class Place {
    Screen,     // centred on the screen, as the game's dialogs are
    OverOwner,  // centred on the owner, inside the screen's usable area
  };

  // owner may be null (the splash comes before the main window); a box to
  // go over it then goes to the middle of the screen, display 0 as it is now.
  ModalHost(ModalWindow& dialog, SDL_Window* owner, Place place, SDL_Rect screen);

  Uint32 Id() const { return frame_.Id(); }
  SDL_Window* Window() const { return frame_.Window(); }
  bool Focused() const { return focused_; }

  void Handle(const SDL_Event& e);
  // Repaints after input or exposure; dialogs change only through those.
  void Flush();
  // Placed again on a screen that changed size.
  void FollowScreen(SDL_Rect screen);

 private:
  void HandleWindow(const SDL_WindowEvent& w);
  void HandleKeyDown(const SDL_KeyboardEvent& k);
  void HandleKeyUp(const SDL_KeyboardEvent& k);
  void Paint();
  // Paints the dialog and hands the picture to the window; Send shows it.
  void Compose();
  void Send();

  ModalWindow* dialog_;
  SDL_Window* owner_;
  Place place_;
  SDL_Rect screen_;
  FrameWindow frame_;
  TBitmap client_;
  std::bitset<SDL_NUM_SCANCODES> pressed_;  // keys that went down in this dialog
  bool heldOver_ = false;                   // the last key-down came from such a key
  bool focused_ = false;
  bool dirty_ = true;
};

}  // namespace platform::sdl

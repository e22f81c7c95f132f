#pragma once

#include <SDL.h>

#include <functional>
#include <memory>

#include "platform/backend.h"
#include "platform/field_view.h"
#include "platform/sdl/frame_window.h"
#include "platform/sdl/key_state.h"
#include "platform/sdl/menu_painter.h"
#include "platform/sdl/menu_tracker.h"
#include "platform/sdl/pad_state.h"
#include "platform/text/font_cache.h"

namespace platform::sdl {

// The game's window: the last frame on black, the menu bar over its top,
// the keyboard and gamepad state and the window's messages.
class MainWindow {
 public:
  // Covers the screen, or in a window of its own with mode.Windowed.
  MainWindow(SDL_Rect screen, const TDisplayMode& mode, WindowEvents& events, TMainMenu& menu,
             text::FontCache& fonts, std::function<void(bool windowed)> switched = {});

  Uint32 Id() const { return frame_.Id(); }
  SDL_Window* Window() const { return frame_.Window(); }
  bool Focused() const { return focused_; }

  void Present(const TBitmap& frame, int x, int y, const TDamage* changed);
  KeySet ReadKeys() { return focused_ ? keys_.Read() | pad_.Read() : KeySet{}; }
  void DropTaps() {
    keys_.DropTaps();
    pad_.DropTaps();
  }

  // An event for this window, or from a controller: those belong to the
  // game. While a dialog is up only window events count: the window is
  // disabled for input, as an owner of a dialog is.
  void Handle(const SDL_Event& e, bool dialogUp);
  // Idle work after the queue is empty: a pending repaint, or a redraw of
  // the menu when it or the game's view of it changed.
  void Flush();
  void RequestPaint() { paintPending_ = wholePending_ = true; }
  // Full screen to a window or back, the game where it was: the last frame
  // is shown again in the new view, and the repaints the switch brings do
  // not ask the game for another. Presses while a switch settles only
  // change what the window goes to next.
  void SwitchDisplay();
  // The screen changed size: the window covers the new one, with the field,
  // the menu and the dialogs laid out as a fresh start would.
  void FollowScreen(SDL_Rect screen);

 private:
  TPoint FieldOrigin() const;
  // Sizes and places the window so that it fits with the window manager's
  // frame; says so where that is smaller than asked.
  void FitFrame(bool sayIfSmaller);
  void AwaitFrame(bool sayIfSmaller);
  void Refit();
  void CoverScreen();
  void ApplyDisplay();
  void DisplaySettled();
  void HandleWindowEvent(const SDL_WindowEvent& w, bool dialogUp);
  void HandleKeyDown(const SDL_KeyboardEvent& k);
  void HandleKeyUp(const SDL_KeyboardEvent& k);
  void HandlePad(const SDL_Event& e, bool dialogUp);
  void Apply(const MenuResult& r);
  void Compose();
  std::size_t MenuFingerprint() const;
  TFieldView View(TSize field) const;
  void NoteCutOff(const TBitmap& frame, int x, int y, const TFieldView& view);

  WindowEvents* events_;
  TMainMenu* menu_;
  FrameWindow frame_;
  MenuPainter painter_;
  MenuTracker tracker_;
  KeyState keys_;
  PadState pad_;
  TDisplayMode mode_;
  SDL_Rect screenRect_{};
  SDL_Rect frameExtents_{0, 0, 0, 0};  // the frame's left and top, and its added width and height
  TSize screen_;
  std::function<void(bool)> switched_;
  bool wantWindowed_ = false;           // where the player's last F11 goes
  Uint64 switchSettles_ = 0;            // till then a switch is under way; 0: none
  TPoint startOrigin_{};                // where the game put the field, in the first mode
  const TBitmap* lastFrame_ = nullptr;  // the game's last frame, and where it put it
  TPoint lastPos_{};
  Uint64 frameWaitUntil_ = 0;  // till then the fit waits for the frame; 0: not waiting
  bool frameSay_ = false;
  Uint64 refitUntil_ = 0;  // till then the window's repaints show the last frame
  TPoint framePos_{};
  TPoint placedAt_{-1, -1};
  TFieldView placedView_{};
  const TBitmap* placedFrame_ = nullptr;  // what the window shows now
  TShownFrame shown_;
  bool cutOffNoted_ = false;
  bool focused_ = false;
  bool paintPending_ = true;
  bool composePending_ = false;
  bool wholePending_ = true;  // border and menu must be painted again with the next frame
  bool altTap_ = false;       // Alt went down and nothing else since
  std::size_t shownMenu_ = 0;
};

}  // namespace platform::sdl

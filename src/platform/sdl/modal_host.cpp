#include "platform/sdl/modal_host.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/sdl/dialog_place.h"
#include "platform/sdl/key_map.h"

namespace platform::sdl {
namespace {

bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TRect AsRect(const SDL_Rect& r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }

SDL_Rect Centred(TSize size, const SDL_Rect& screen) {
  SDL_Rect known{0, 0, 0, 0};
  // SDL centres on the display as it read it; where that is stale (X11,
  // after the screen changed size) the place is worked out here.
  if (SDL_GetDisplayBounds(0, &known) == 0 && known == screen)
    return {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
            size.Width, size.Height};
  const TRect area = AsRect(screen);
  const TRect r = CentredOn(area, size, area);
  return {r.Left, r.Top, size.Width, size.Height};
}

// Worked out here, not left to the system: without a window manager nobody
// else moves a window that would hang off the screen.
SDL_Rect OverOwner(SDL_Window* owner, TSize size, const SDL_Rect& screen) {
  TRect ownerRect;
  SDL_GetWindowPosition(owner, &ownerRect.Left, &ownerRect.Top);
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(owner, &w, &h);
  ownerRect.Right = ownerRect.Left + w;
  ownerRect.Bottom = ownerRect.Top + h;
  const int display = std::max(SDL_GetWindowDisplayIndex(owner), 0);
  SDL_Rect bounds = screen;
  if (display != 0) SDL_GetDisplayBounds(display, &bounds);
  const TRect r = CentredOn(ownerRect, size, AsRect(UsableArea(display, bounds)));
  return {r.Left, r.Top, size.Width, size.Height};
}

SDL_Rect Placed(TSize size, SDL_Window* owner, ModalHost::Place place, const SDL_Rect& screen) {
  if (place == ModalHost::Place::OverOwner && owner != nullptr)
    return OverOwner(owner, size, screen);
  return Centred(size, screen);
}

Uint32 DialogFlags(SDL_Window* owner) {
  Uint32 flags = SDL_WINDOW_BORDERLESS;
  if (owner != nullptr) flags |= SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
  return flags;
}

}  // namespace

ModalHost::ModalHost(ModalWindow& dialog, SDL_Window* owner, Place place, SDL_Rect screen)
    : dialog_(&dialog),
      owner_(owner),
      place_(place),
      screen_(screen),
      frame_("Vantor", Placed(dialog.ClientSize(), owner, place, screen), DialogFlags(owner)) {
  if (owner != nullptr) SDL_SetWindowModalFor(frame_.Window(), owner);
  // Composed while hidden, sent once shown: what reaches a window before it
  // is mapped is lost, and would only be sent again on its first exposure.
  Compose();
  frame_.Show();
  Send();
  SDL_SetWindowInputFocus(frame_.Window());
}

void ModalHost::Paint() {
  Compose();
  Send();
}

void ModalHost::Compose() {
  const TSize size = dialog_->ClientSize();
  client_.SetSize(size.Width, size.Height);
  dialog_->Paint(client_);
  // Straight into the window's own pixels where it can: a texture would be
  // one more picture-sized buffer to fill and copy before the first frame.
  if (!frame_.Place(client_, 0, 0, TFieldView{}, nullptr)) frame_.Upload(client_);
  dirty_ = false;
}

void ModalHost::Send() {
  frame_.DrawPicture(0, 0);
  frame_.Present();
}

void ModalHost::FollowScreen(SDL_Rect screen) {
  if (screen == screen_) return;
  screen_ = screen;
  const SDL_Rect r = Placed(dialog_->ClientSize(), owner_, place_, screen);
  SDL_SetWindowPosition(frame_.Window(), r.x, r.y);
}

void ModalHost::Flush() {
  if (dirty_ && !dialog_->Closed()) Paint();
}

void ModalHost::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      return HandleWindow(e.window);
    case SDL_KEYDOWN:
      return HandleKeyDown(e.key);
    case SDL_KEYUP:
      return HandleKeyUp(e.key);
    case SDL_TEXTINPUT:
      if (heldOver_) return;
      dialog_->TextInput(e.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_RIGHT) {
        dialog_->RightMouseDown(e.button.x, e.button.y);
      } else if (e.button.button == SDL_BUTTON_LEFT) {
        // Every second click of a run is the double click, as on the desktop.
        const bool doubleClick = e.button.clicks >= 2 && e.button.clicks % 2 == 0;
        dialog_->MouseDown(e.button.x, e.button.y, doubleClick);
      } else {
        return;
      }
      break;
    case SDL_MOUSEMOTION:
      dialog_->MouseMove(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) return;
      dialog_->MouseUp(e.button.x, e.button.y);
      break;
    default:
      return;
  }
  // What reached the dialog may have changed it.
  dirty_ = true;
}

void ModalHost::HandleWindow(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      // The system's close of a dialog is its cancel.
      dialog_->KeyDown(vk::Escape);
      break;
    default:
      break;
  }
  dirty_ = true;
}

// Keys reach the dialog as the system sends them, repeats too, but for
// two: a key still held from the game (Space, say, when a game ends) must
// not repeat into the dialog nor type over its name, and a held Esc
// cancels once (the name box's list, and not the dialog with it).
void ModalHost::HandleKeyDown(const SDL_KeyboardEvent& k) {
  const auto sc = static_cast<std::size_t>(k.keysym.scancode);
  const bool pressedHere = sc < pressed_.size() && pressed_[sc];
  if (k.repeat == 0 && sc < pressed_.size()) pressed_.set(sc);
  heldOver_ = k.repeat != 0 && !pressedHere;
  if (heldOver_) return;
  const int vk = VirtualKey(k.keysym.scancode, (k.keysym.mod & KMOD_NUM) != 0);
  if (vk != 0 && !(k.repeat != 0 && vk == vk::Escape)) dialog_->KeyDown(vk);
  dirty_ = true;
}

void ModalHost::HandleKeyUp(const SDL_KeyboardEvent& k) {
  const auto sc = static_cast<std::size_t>(k.keysym.scancode);
  if (sc < pressed_.size()) pressed_.reset(sc);
  heldOver_ = false;
}

}  // namespace platform::sdl

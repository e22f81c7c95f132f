#include "platform/sdl/modal_host.h"

#include "platform/input.h"
#include "platform/sdl/key_map.h"

namespace platform::sdl {
namespace {

SDL_Rect Centred(TSize size) {
  return {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
          size.Width, size.Height};
}

Uint32 DialogFlags(SDL_Window* owner) {
  Uint32 flags = SDL_WINDOW_BORDERLESS;
  if (owner != nullptr) flags |= SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
  return flags;
}

}  // namespace

ModalHost::ModalHost(ModalWindow& dialog, SDL_Window* owner)
    : dialog_(&dialog), frame_("Vantor", Centred(dialog.ClientSize()), DialogFlags(owner)) {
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

void ModalHost::Flush() {
  if (dirty_ && !dialog_->Closed()) Paint();
}

void ModalHost::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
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
      break;
    case SDL_KEYDOWN: {
      const auto sc = static_cast<std::size_t>(e.key.keysym.scancode);
      const bool pressedHere = sc < pressed_.size() && pressed_[sc];
      if (e.key.repeat == 0 && sc < pressed_.size()) pressed_.set(sc);
      // A key still held from the game (Space, say, when a game ends) must
      // not repeat into the dialog, nor type over its name.
      heldOver_ = e.key.repeat != 0 && !pressedHere;
      if (heldOver_) break;
      const int vk = VirtualKey(e.key.keysym.scancode, (e.key.keysym.mod & KMOD_NUM) != 0);
      if (vk != 0 && !(e.key.repeat != 0 && vk == vk::Escape)) dialog_->KeyDown(vk);
      dirty_ = true;
      break;
    }
    case SDL_KEYUP: {
      const auto sc = static_cast<std::size_t>(e.key.keysym.scancode);
      if (sc < pressed_.size()) pressed_.reset(sc);
      heldOver_ = false;
      break;
    }
    case SDL_TEXTINPUT:
      if (heldOver_) break;
      dialog_->TextInput(e.text.text);
      dirty_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_RIGHT) {
        dialog_->RightMouseDown(e.button.x, e.button.y);
        dirty_ = true;
      }
      if (e.button.button != SDL_BUTTON_LEFT) break;
      // Every second click of a run is the double click, as on the desktop.
      dialog_->MouseDown(e.button.x, e.button.y, e.button.clicks >= 2 && e.button.clicks % 2 == 0);
      dirty_ = true;
      break;
    case SDL_MOUSEMOTION:
      dialog_->MouseMove(e.motion.x, e.motion.y);
      dirty_ = true;
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) break;
      dialog_->MouseUp(e.button.x, e.button.y);
      dirty_ = true;
      break;
    default:
      break;
  }
}

}  // namespace platform::sdl

#include "platform/sdl/main_window.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/input.h"
#include "platform/sdl/dialog_place.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/video_start.h"

namespace platform::sdl {

namespace {

// How long a switch of full screen and window is given to settle.
constexpr Uint32 kSwitchSettleMs = 300;

// The window manager's frame around the client area, as far as it is known.
SDL_Rect FrameExtents(SDL_Window* window) {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return {0, 0, 0, 0};
  return {left, top, left + right, top + bottom};
}

// The client area of a window that fits, with its frame, in the usable
// area; `frame` holds the frame's left and top in x, y and its width and
// height added in w, h.
SDL_Rect WindowRect(SDL_Rect screen, const TDisplayMode& mode, SDL_Rect frame,
                    TWindowFit* fitOut = nullptr) {
  if (!mode.Windowed) return screen;
  const SDL_Rect usable = UsableArea(0, screen);
  const TSize room{std::max(1, usable.w - frame.w), std::max(1, usable.h - frame.h)};
  const TWindowFit fit = FitWindow(room, mode);
  if (fitOut != nullptr) *fitOut = fit;
  return {usable.x + frame.x + (room.Width - fit.Size.Width) / 2,
          usable.y + frame.y + (room.Height - fit.Size.Height) / 2, fit.Size.Width,
          fit.Size.Height};
}

void SayItDoesNotFit(SDL_Rect screen, const TDisplayMode& mode, SDL_Rect frame,
                     const TWindowFit& fit) {
  const SDL_Rect usable = UsableArea(0, screen);
  const int asked = fit.AskedScale;
  char opens[64];
  if (fit.Scale > 0) {
    std::snprintf(opens, sizeof opens, "scale %d (%dx%d)", fit.Scale, fit.Size.Width,
                  fit.Size.Height);
  } else {
    std::snprintf(opens, sizeof opens, "%dx%d, the field shrunk to fit", fit.Size.Width,
                  fit.Size.Height);
  }
  char withFrame[64] = "";
  if (frame.w > 0 || frame.h > 0)
    std::snprintf(withFrame, sizeof withFrame, " with its frame (%dx%d more)", frame.w, frame.h);
  std::fprintf(stderr,
               "vantor: a window at scale %d (%dx%d)%s is larger than the screen's usable area "
               "(%dx%d); it opens at %s\n",
               asked, mode.Field.Width * asked, mode.Field.Height * asked, withFrame, usable.w,
               usable.h, opens);
}

}  // namespace

MainWindow::MainWindow(SDL_Rect screen, const TDisplayMode& mode, WindowEvents& events,
                       TMainMenu& menu, text::FontCache& fonts, std::function<void(bool)> switched)
    : events_(&events),
      menu_(&menu),
      frame_("Vantor", WindowRect(screen, mode, {0, 0, 0, 0}),
             // Full screen as the desktop knows it, so no panel sits over the
             // field; at the desktop's own resolution, so nothing moves.
             mode.Windowed ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_FULLSCREEN_DESKTOP),
      painter_(frame_.Renderer(), fonts),
      tracker_(menu, [this](std::string_view s) { return painter_.Measure(s); }) {
  mode_ = mode;
  wantWindowed_ = mode.Windowed;
  screenRect_ = screen;
  screen_ = {screen.w, screen.h};
  switched_ = std::move(switched);
  startOrigin_ = FieldOrigin();
  tracker_.SetScreenWidth(frame_.Size().Width);
  // Black before the first frame, so the window never flashes white.
  Compose();
  frame_.Show();
  if (mode_.Windowed) AwaitFrame(true);
  SDL_SetWindowInputFocus(frame_.Window());
}

void MainWindow::AwaitFrame(bool sayIfSmaller) {
  if (!FrameWindow::Framed()) return;
  frameWaitUntil_ = SDL_GetTicks64() + 1000;
  frameSay_ = sayIfSmaller;
}

void MainWindow::FitFrame(bool sayIfSmaller) {
  // The frame is known once the window manager has put it round the shown
  // window; counted in, the title bar does not fall off the screen.
  SDL_Window* window = frame_.Window();
  const SDL_Rect extents = FrameExtents(window);
  if (extents.w > 0 || extents.h > 0) frameExtents_ = extents;
  TWindowFit fit;
  const SDL_Rect r = WindowRect(screenRect_, mode_, frameExtents_, &fit);
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w != r.w || h != r.h) SDL_SetWindowSize(window, r.w, r.h);
  SDL_SetWindowPosition(window, r.x, r.y);
  if (sayIfSmaller && !fit.Fits()) SayItDoesNotFit(screenRect_, mode_, frameExtents_, fit);
}

TFieldView MainWindow::View(TSize field) const {
  if (mode_.Windowed) return WindowView(frame_.Size(), field);
  TDisplayMode mode = mode_;
  mode.Field = field;
  return FullScreenView(screen_, mode);
}

void MainWindow::NoteCutOff(const TBitmap& frame, int x, int y, const TFieldView& view) {
  if (cutOffNoted_ || mode_.Windowed) return;
  cutOffNoted_ = true;
  const TRect r = view.ToWindow({x, y, x + frame.Width(), y + frame.Height()});
  if (Intersect(r, {0, 0, screen_.Width, screen_.Height}) == r) return;
  std::fprintf(stderr,
               "vantor: the screen (%dx%d) is too small for the field (%dx%d); its edges are cut "
               "off (--window shows all of it)\n",
               screen_.Width, screen_.Height, r.Width(), r.Height());
}

TPoint MainWindow::FieldOrigin() const {
  // Where the game centres the field on the screen it sees.
  const TSize logical = mode_.Windowed ? mode_.Field : FullScreenView(screen_, mode_).Logical;
  return {logical.Width / 2 - mode_.Field.Width / 2, logical.Height / 2 - mode_.Field.Height / 2};
}

void MainWindow::SwitchDisplay() {
  wantWindowed_ = !wantWindowed_;
  // One request at a time: a window manager sent them faster than it
  // answers ended in another state than the last one asked.
  if (switchSettles_ == 0) ApplyDisplay();
}

void MainWindow::DisplaySettled() {
  switchSettles_ = 0;
  if (wantWindowed_ != mode_.Windowed) return ApplyDisplay();
  // Kept once the window is where the presses sent it.
  if (switched_) switched_(mode_.Windowed);
}

void MainWindow::ApplyDisplay() {
  mode_.Windowed = wantWindowed_;
  SDL_Window* window = frame_.Window();
  if (mode_.Windowed) {
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowResizable(window, SDL_TRUE);
    FitFrame(false);
    AwaitFrame(false);
  } else {
    SDL_SetWindowResizable(window, SDL_FALSE);
    CoverScreen();
  }
  tracker_.SetScreenWidth(frame_.Size().Width);
  refitUntil_ = SDL_GetTicks64() + 1000;
  Refit();
  switchSettles_ = SDL_GetTicks64() + kSwitchSettleMs;
  // A paused game's loop sleeps until an event: one comes then.
  SDL_AddTimer(
      kSwitchSettleMs + 10,
      [](Uint32, void*) -> Uint32 {
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
        return 0;
      },
      nullptr);
}

void MainWindow::CoverScreen() {
  // Covering the screen first: without a window manager nobody else
  // makes a full-screen window as large as the screen.
  SDL_Window* window = frame_.Window();
  SDL_SetWindowPosition(window, screenRect_.x, screenRect_.y);
  SDL_SetWindowSize(window, screenRect_.w, screenRect_.h);
  SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void MainWindow::FollowScreen(SDL_Rect screen) {
  if (screen.w <= 0 || screen.h <= 0) return;
  if (screen.x == screenRect_.x && screen.y == screenRect_.y && screen.w == screenRect_.w &&
      screen.h == screenRect_.h)
    return;
  screenRect_ = screen;
  screen_ = {screen.w, screen.h};
  cutOffNoted_ = false;
  SDL_Window* window = frame_.Window();
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  if (mode_.Windowed) {
    // A window keeps the size and place the player gave it while it still
    // lies on the screen with its frame.
    const SDL_Rect u = UsableArea(0, screen);
    const TRect usable{u.x, u.y, u.x + u.w, u.y + u.h};
    const TRect framed{x - frameExtents_.x, y - frameExtents_.y,
                       x - frameExtents_.x + w + frameExtents_.w,
                       y - frameExtents_.y + h + frameExtents_.h};
    if (Intersect(framed, usable) != framed) FitFrame(false);
    return;
  }
  if (x != screen.x || y != screen.y || w != screen.w || h != screen.h) {
    // A full-screen window is not resized: out of full screen for the
    // while, then covering the new screen.
    SDL_SetWindowFullscreen(window, 0);
    CoverScreen();
  }
  tracker_.SetScreenWidth(frame_.Size().Width);
  refitUntil_ = SDL_GetTicks64() + 1000;
  Refit();
}

void MainWindow::Refit() {
  wholePending_ = true;
  if (lastFrame_ != nullptr) {
    Present(*lastFrame_, lastPos_.X, lastPos_.Y, nullptr);
  } else {
    Compose();
  }
}

void MainWindow::Present(const TBitmap& frame, int x, int y, const TDamage* changed) {
  lastFrame_ = &frame;
  lastPos_ = {x, y};
  // The game placed the field for the mode the window opened in.
  const TPoint origin = FieldOrigin();
  x += origin.X - startOrigin_.X;
  y += origin.Y - startOrigin_.Y;
  framePos_ = {x, y};
  const TFieldView view = View({frame.Width(), frame.Height()});
  NoteCutOff(frame, x, y, view);
  // Only the field changed: the border and the menu on screen still hold.
  const bool fieldOnly = !wholePending_ && !composePending_ && !menu_->BarVisible() &&
                         x == placedAt_.X && y == placedAt_.Y && view == placedView_;
  // And of the field only what the game says changed, if the window still
  // shows this bitmap's previous frame.
  const bool partly = fieldOnly && changed != nullptr && placedFrame_ == &frame &&
                      changed->Covers(frame.Width(), frame.Height());
  const TDamage& differing = shown_.Update(frame, partly ? changed : nullptr);
  placedFrame_ = nullptr;
  if (frame_.Place(frame, x, y, view, partly ? &differing.Rects() : nullptr)) {
    placedFrame_ = &frame;
    if (fieldOnly) return frame_.PresentPlaced();
  } else {
    frame_.Upload(frame);
  }
  placedAt_ = {x, y};
  placedView_ = view;
  Compose();
}

void MainWindow::Compose() {
  frame_.DrawPicture(framePos_.X, framePos_.Y, placedView_);
  tracker_.Sync();
  painter_.Draw(tracker_, frame_.Size().Width);
  frame_.Present();
  composePending_ = false;
  wholePending_ = false;
  shownMenu_ = MenuFingerprint();
}

std::size_t MainWindow::MenuFingerprint() const {
  std::size_t h = 0;
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  std::function<void(const TMenuItem&)> walk = [&](const TMenuItem& item) {
    for (const auto& child : item.Items()) {
      mix(std::hash<std::string>{}(child->Caption));
      mix((child->Visible ? 1u : 0u) | (child->Checked ? 2u : 0u) | (child->Enabled ? 4u : 0u));
      walk(*child);
    }
  };
  walk(menu_->Items);
  return h;
}

void MainWindow::Flush() {
  if (switchSettles_ != 0 && SDL_GetTicks64() >= switchSettles_) DisplaySettled();
  // The window manager puts its frame round the window a moment after it
  // is shown (no frame at all without one): the fit waits for it.
  if (frameWaitUntil_ != 0) {
    const SDL_Rect extents = FrameExtents(frame_.Window());
    if (extents.w > 0 || extents.h > 0 || SDL_GetTicks64() >= frameWaitUntil_) {
      frameWaitUntil_ = 0;
      if (mode_.Windowed) FitFrame(frameSay_);
    }
  }
  if (MenuFingerprint() != shownMenu_) {
    Apply(tracker_.Sync());
    composePending_ = true;
  }
  if (paintPending_) {
    paintPending_ = false;
    // The game answers with Present, which draws the menu too.
    events_->Paint();
  }
  if (composePending_) Compose();
}

void MainWindow::Apply(const MenuResult& r) {
  if (r.Redraw) composePending_ = true;
  if (r.Uncovered) RequestPaint();
  if (r.Clicked != nullptr) {
    // Take the drop-down off the screen before the command runs: it may
    // open a dialog and keep the loop busy for a while.
    Compose();
    r.Clicked->Click();
  }
}

void MainWindow::HandleWindowEvent(const SDL_WindowEvent& w, bool dialogUp) {
  switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      tracker_.SetScreenWidth(frame_.Size().Width);
      if (SDL_GetTicks64() < refitUntil_) {
        Refit();
      } else {
        RequestPaint();
      }
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      altTap_ = false;
      keys_.Clear();
      pad_.Clear();
      Apply(tracker_.Cancel());
      break;
    case SDL_WINDOWEVENT_LEAVE:
      if (!dialogUp) Apply(tracker_.MouseMove({-1, -1}));
      break;
    case SDL_WINDOWEVENT_CLOSE:
      if (!dialogUp) events_->CloseRequested();
      break;
    default:
      break;
  }
}

void MainWindow::Handle(const SDL_Event& e, bool dialogUp) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      HandleWindowEvent(e.window, dialogUp);
      break;
    case SDL_KEYDOWN:
      if (!dialogUp) HandleKeyDown(e.key);
      break;
    case SDL_KEYUP:
      if (!dialogUp) HandleKeyUp(e.key);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERDEVICEREMOVED:
      HandlePad(e, dialogUp);
      break;
    case SDL_MOUSEMOTION:
      if (!dialogUp) Apply(tracker_.MouseMove({e.motion.x, e.motion.y}));
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (!dialogUp && e.button.button == SDL_BUTTON_LEFT)
        Apply(tracker_.MouseDown({e.button.x, e.button.y}));
      break;
    case SDL_MOUSEBUTTONUP:
      if (!dialogUp && e.button.button == SDL_BUTTON_LEFT)
        Apply(tracker_.MouseUp({e.button.x, e.button.y}));
      break;
    default:
      break;
  }
}

void MainWindow::HandleKeyDown(const SDL_KeyboardEvent& k) {
  const SDL_Scancode sc = k.keysym.scancode;
  const int vk = VirtualKey(sc, (k.keysym.mod & KMOD_NUM) != 0);
  const bool isAlt = sc == SDL_SCANCODE_LALT || sc == SDL_SCANCODE_RALT;
  if (k.repeat == 0) {
    keys_.Press(sc, vk);
    altTap_ = isAlt;
  }
  if (k.repeat == 0 && (vk == vk::F11 || (vk == vk::Enter && (k.keysym.mod & KMOD_ALT) != 0))) {
    altTap_ = false;
    if (DisplaySwitches()) SwitchDisplay();
    return;
  }
  // The system's close by keyboard; not every desktop gives it to a
  // borderless window.
  if (vk == vk::F4 && (k.keysym.mod & KMOD_ALT) != 0 && k.repeat == 0) {
    altTap_ = false;
    return events_->CloseRequested();
  }

  if (menu_->BarVisible()) {
    if (vk == vk::F10 && k.repeat == 0) return Apply(tracker_.ToggleKeyboard());
    if (isAlt) return;  // acted on when released alone
    if ((k.keysym.mod & KMOD_ALT) != 0) {
      const MenuResult r = tracker_.Mnemonic(MnemonicOf(k.keysym.sym));
      if (r.Consumed) return Apply(r);
    }
    if (tracker_.Active()) {
      const char c = MnemonicOf(k.keysym.sym);
      return Apply(c != 0 ? tracker_.Mnemonic(c) : tracker_.KeyDown(vk));
    }
  }
  // Auto-repeat goes through, as the system's key-down messages do, marked
  // as such: the game decides what a held key may do.
  if (vk != 0) events_->KeyDown(vk, k.repeat != 0);
}

void MainWindow::HandlePad(const SDL_Event& e, bool dialogUp) {
  // Releases always count, so nothing pressed before a dialog stays held.
  switch (e.type) {
    case SDL_CONTROLLERBUTTONDOWN: {
      if (dialogUp) return;
      altTap_ = false;
      const int vk = pad_.Press(e.cbutton.which, e.cbutton.button);
      if (vk == 0) return;
      // As the keyboard's key would: an open menu takes it first.
      if (menu_->BarVisible() && tracker_.Active()) return Apply(tracker_.KeyDown(vk));
      return events_->KeyDown(vk, false);  // buttons do not repeat
    }
    case SDL_CONTROLLERBUTTONUP:
      return pad_.Release(e.cbutton.which, e.cbutton.button);
    case SDL_CONTROLLERAXISMOTION:
      // Under a dialog the stick reads as centred.
      return pad_.Axis(e.caxis.which, e.caxis.axis, dialogUp ? 0 : e.caxis.value);
    case SDL_CONTROLLERDEVICEREMOVED:
      return pad_.Remove(e.cdevice.which);
    default:
      return;
  }
}

void MainWindow::HandleKeyUp(const SDL_KeyboardEvent& k) {
  const SDL_Scancode sc = k.keysym.scancode;
  keys_.Release(sc);
  const bool isAlt = sc == SDL_SCANCODE_LALT || sc == SDL_SCANCODE_RALT;
  if (isAlt && altTap_ && menu_->BarVisible()) Apply(tracker_.ToggleKeyboard());
  altTap_ = false;
}

}  // namespace platform::sdl

#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/clipboard.h"
#include "platform/sdl/controllers.h"
#include "platform/sdl/frame_window.h"
#include "platform/sdl/loop_timing.h"
#include "platform/sdl/lost_key_ups.h"
#include "platform/sdl/main_window.h"
#include "platform/sdl/modal_host.h"
#include "platform/sdl/pointer.h"
#include "platform/sdl/quit_signals.h"
#include "platform/sdl/screen_bounds.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/text_input.h"
#include "platform/sdl/video_start.h"
#include "platform/sdl/wait_event.h"
#include "platform/sdl/x11_errors.h"
#include "platform/text/font_cache.h"
#include "platform/text/text_service.h"
#include "platform/widgets/message_window.h"

namespace platform {
namespace {

using sdl::MainWindow;
using sdl::ModalHost;

Uint32 WindowOf(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return e.key.windowID;
    case SDL_TEXTINPUT:
      return e.text.windowID;
    case SDL_MOUSEMOTION:
      return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return e.button.windowID;
    default:
      return 0;
  }
}

class SdlBackend final : public Backend {
  static constexpr int kSoundingPollMs = 200;
  static constexpr Uint64 kPadNapMs = 10;

 public:
  SdlBackend(const TDisplayMode& mode, std::function<void(bool)> switched)
      : mode_(sdl::DisplayModeHere(mode)), switched_(std::move(switched)) {
    // Closing the last window is the game's business, not a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The first click on an inactive window still works the menu.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The picture is composed by the CPU already; blitting it into a shared
    // memory window surface costs a fraction of a GL upload, and far less
    // than GL done in software where no GPU is present (measured 1.7% of a
    // core against 9% at 29 frames/s, 1024x768). The environment may still
    // choose another driver.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SIGINT and SIGTERM are ours (QuitSignals), to end the game at once.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // On Wayland the full-screen window needs no decorations, and drawn
    // by libdecor where the compositor has none of its own, the window's
    // full-screen request was lost (a panel stayed over the menu bar).
    if (!mode.Windowed) SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    sdl::TolerateLateWakeups();
    sdl::StartVideo();
    sdl::MendLostKeyUps();
    signals_ = std::make_unique<sdl::QuitSignals>();
    // The sound device starts once the first frame is on the screen.
    audio_.DeferOpening();
  }

  ~SdlBackend() override {
    main_.reset();
    fonts_.reset();
    pointer_.reset();
    audio_.Close();
    pads_.Stop();
    signals_.reset();
    sdl::FrameWindow::DestroyParked();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  TSize ScreenSize() const override {
    if (mode_.Windowed) return mode_.Field;
    const SDL_Rect r = ScreenRect();
    return FullScreenView({r.w, r.h}, mode_).Logical;
  }

  void OpenMainWindow(WindowEvents& events, TMainMenu& menu, TDXTimer& timer) override {
    timer_ = &timer;
    main_ = std::make_unique<MainWindow>(ScreenRect(), mode_, events, menu, Fonts(), switched_);
    sdl::WatchScreen(main_->Window());
    ApplyCursor();
  }

  void Present(const TBitmap& frame, int x, int y, const TDamage* changed) override {
    if (!main_) return;
    main_->Present(frame, x, y, changed);
    if (!audioStarted_) {
      audioStarted_ = true;
      audio_.OpenDeferred();
      // Controllers wait for the first frame too.
      pads_.Start();
    }
  }

  void SetCursor(TCursor cursor) override {
    cursor_ = cursor;
    ApplyCursor();
  }

  void Run() override {
    Loop([this] { return quit_; });
  }

  void Quit() override { quit_ = true; }

  int QuitSignal() const override { return quitSignal_; }

  void SetDialogCursor(TCursor cursor) override {
    if (cursor == dialogCursor_) return;
    dialogCursor_ = cursor;
    ApplyCursor();
  }

  void RunModal(ModalWindow& window) override {
    RunDialog(window, main_ ? main_->Window() : nullptr, ModalHost::Place::Screen);
  }

  AudioDevice& Audio() override { return audio_; }

  void ShowMessage(std::string_view text) override {
    if (quit_) return;  // nobody is left to read it
    // Our own box, in our own loop. SDL's system box runs a loop of its own
    // (on X11 in a child process the program waits for), where neither a
    // signal nor a repaint gets through until it closes, and without a
    // window manager it opens off its owner, part off the screen.
    widgets::TMessageWindow box(*this, "Vantor", std::string(text));
    SDL_Window* owner = !modals_.empty() ? modals_.back()->Window()
                        : main_          ? main_->Window()
                                         : nullptr;
    RunDialog(box, owner, ModalHost::Place::OverOwner);
  }

  std::string GetClipboardText() override { return sdl::ReadClipboard(); }

  void SetClipboardText(std::string_view utf8) override { sdl::WriteClipboard(utf8); }

  void OpenURL(std::string_view url) override {
    // The address is the build's own, handed over as one argument, never
    // through a shell.
    if (SDL_OpenURL(std::string(url).c_str()) != 0 && !quit_)
      ShowMessage(std::string("Cannot open ") + std::string(url) + ": " + SDL_GetError());
  }

  void SetTextInput(bool on) override { sdl::SetTextInput(on); }

  TShiftState KeyModifiers() const override { return modifiers_; }

  KeySet ReadKeys() override { return main_ ? main_->ReadKeys() : KeySet{}; }
  void DropTaps() override {
    if (main_) main_->DropTaps();
  }

  void DrawText(TBitmap& target, int x, int y, std::string_view utf8, const TFontSpec& font,
                TColor color) override {
    text_.Draw(target, x, y, utf8, font, color);
  }

  TSize TextExtent(std::string_view utf8, const TFontSpec& font) override {
    return text_.Extent(utf8, font);
  }

 private:
  // A dialog's nested loop, its window placed as asked over the owner.
  void RunDialog(ModalWindow& window, SDL_Window* owner, ModalHost::Place place) {
    if (window.Closed() || quit_) return;
    auto host = std::make_unique<ModalHost>(window, owner, place, ScreenRect());
    modals_.push_back(host.get());
    dialogCursor_ = TCursor::Arrow;
    ApplyCursor();
    Loop([&] { return quit_ || window.Closed(); });
    modals_.pop_back();
    host.reset();
    dialogCursor_ = TCursor::Arrow;
    ApplyCursor();
    if (!modals_.empty()) {
      // Without a window manager nobody hands the keyboard back.
      SDL_RaiseWindow(modals_.back()->Window());
      SDL_SetWindowInputFocus(modals_.back()->Window());
    } else if (main_) {
      SDL_RaiseWindow(main_->Window());
      SDL_SetWindowInputFocus(main_->Window());
    }
  }

  static SDL_Rect ScreenRect() { return sdl::ScreenBounds(); }

  // The windows laid out again as a fresh start would on the new screen.
  void FollowScreen() {
    const SDL_Rect screen = ScreenRect();
    if (main_) main_->FollowScreen(screen);
    for (ModalHost* m : modals_) m->FollowScreen(screen);
  }

  text::FontCache& Fonts() {
    if (!fonts_) fonts_ = std::make_unique<text::FontCache>();
    return *fonts_;
  }

  // The application is active while any of its windows has the focus.
  bool Active() const {
    if (main_ && main_->Focused()) return true;
    for (const ModalHost* m : modals_) {
      if (m->Focused()) return true;
    }
    return false;
  }

  void ApplyCursor() {
    // Dialogs always get the pointer; the game's choice is for its own window.
    const bool dialog = !modals_.empty() || !main_;
    if (dialog) {
      pointer_->Show(dialogCursor_ == TCursor::Hand ? TCursor::Hand : TCursor::Arrow);
    } else {
      pointer_->Show(cursor_ == TCursor::Arrow ? TCursor::Arrow : TCursor::None);
    }
  }

  void Dispatch(SDL_Event e) {
    sdl::FrameWindow::Route(e);
    if (sdl::ScreenMayHaveChanged(e)) FollowScreen();
    if (e.type == SDL_QUIT) {
      if (sdl::QuitSignals::Caught() != 0) {
        // Interrupted or terminated: end now, without asking anyone.
        quitSignal_ = sdl::QuitSignals::Caught();
        quit_ = true;
      } else if (main_) {
        // Stays with the game, as a close of its window does.
        if (modals_.empty()) main_->Handle(CloseEvent(), false);
      } else {
        quit_ = true;
      }
      return;
    }
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
      if (main_) main_->RequestPaint();
      return;
    }
    switch (e.type) {
      case SDL_CONTROLLERDEVICEADDED:
        return pads_.Add(e.cdevice.which);
      case SDL_CONTROLLERDEVICEREMOVED:
        pads_.Remove(e.cdevice.which);
        [[fallthrough]];
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
      case SDL_CONTROLLERAXISMOTION:
        // Controllers have no window: they play the game.
        if (main_) main_->Handle(e, !modals_.empty());
        return;
      default:
        break;
    }
    const Uint32 id = WindowOf(e);
    if (id == 0) return;
    if (e.type == SDL_KEYDOWN) {
      // Taken from the event, not the live state: a burst of queued keys
      // must each see the modifiers they were pressed with.
      const Uint16 mod = e.key.keysym.mod;
      modifiers_ = {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0};
    }
    for (std::size_t i = 0; i < modals_.size(); ++i) {
      if (modals_[i]->Id() != id) continue;
      // Only the innermost dialog takes input; the ones under it just repaint.
      if (i + 1 == modals_.size() || e.type == SDL_WINDOWEVENT) modals_[i]->Handle(e);
      return;
    }
    if (main_ && main_->Id() == id) {
      main_->Handle(e, !modals_.empty());
      // A click on the disabled owner brings its dialog forward.
      if (!modals_.empty() && e.type == SDL_WINDOWEVENT &&
          e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        SDL_RaiseWindow(modals_.back()->Window());
      }
    }
  }

  SDL_Event CloseEvent() const {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = main_->Id();
    return e;
  }

  void Idle() {
    if (main_) main_->Flush();
    for (ModalHost* m : modals_) m->Flush();
  }

  // Restarts the schedule when the timer comes back on, so a long pause
  // does not count as lag.
  void TrackTimerEnabled() {
    if (timer_ == nullptr) return;
    if (timer_->Enabled && !timerWasEnabled_) timer_->Restart(Clock::now());
    timerWasEnabled_ = timer_->Enabled;
  }

  // Waits up to `wait` ms (without end when negative) for an event. While
  // a joystick is open SDL's own wait polls every millisecond; with a pad
  // plugged in the loop naps in longer steps of its own instead.
  bool WaitForEvent(SDL_Event& e, int wait) {
    if (!pads_.Any()) return sdl::WaitEvent(e, wait);
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(std::max(wait, 0));
    for (;;) {
      if (SDL_PollEvent(&e) != 0) return true;
      const Uint64 now = SDL_GetTicks64();
      if (wait >= 0 && now >= end) return false;
      const Uint64 left = wait < 0 ? kPadNapMs : std::min<Uint64>(end - now, kPadNapMs);
      SDL_Delay(static_cast<Uint32>(left));
    }
  }

  void Loop(const std::function<bool()>& done) {
    while (!done()) {
      Idle();
      if (done()) break;
      TrackTimerEnabled();
      if (main_ && Active()) timer_->Fire(Clock::now());
      if (done()) break;
      Idle();
      TrackTimerEnabled();

      int wait = main_ ? sdl::WaitMilliseconds(*timer_, Active(), Clock::now()) : -1;
      // A sleep without end waits for the effects still sounding to finish
      // first, looking now and then, so it can close the device after them.
      if (wait < 0 && audio_.Sounding()) wait = kSoundingPollMs;
      // Between ticks the device pauses; for a sleep without end it closes.
      if (wait < 0) {
        audio_.SuspendWhenSilent();
      } else {
        audio_.PauseWhenSilent();
      }
      SDL_Event e;
      if (!WaitForEvent(e, wait)) continue;
      Dispatch(e);
      while (!done() && SDL_PollEvent(&e) != 0) Dispatch(e);
    }
  }

  TDisplayMode mode_;
  std::function<void(bool)> switched_;
  sdl::SdlAudioDevice audio_;
  text::TextService text_;
  std::unique_ptr<text::FontCache> fonts_;
  std::unique_ptr<MainWindow> main_;
  std::unique_ptr<sdl::QuitSignals> signals_;
  std::vector<ModalHost*> modals_;
  sdl::Controllers pads_;
  TDXTimer* timer_ = nullptr;
  TCursor cursor_ = TCursor::None;
  TShiftState modifiers_{};
  std::unique_ptr<sdl::Pointer> pointer_ = std::make_unique<sdl::Pointer>();
  TCursor dialogCursor_ = TCursor::Arrow;
  int quitSignal_ = 0;
  bool timerWasEnabled_ = false;
  bool quit_ = false;
  bool audioStarted_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const TDisplayMode& mode,
                                        std::function<void(bool windowed)> switched) {
  return std::make_unique<SdlBackend>(mode, std::move(switched));
}

}  // namespace platform

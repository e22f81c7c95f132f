/*
 * Two pass-through wrappers. TBackendProxy forwards each platform::Backend call to a wrapped
 * backend, and TEventsProxy forwards each window message to wrapped window events. A subclass
 * overrides only the calls it changes and reaches the wrapped object through the protected Inner()
 * for the rest, so the behaviour stays that of the inner object wherever nothing is overridden.
 */
#pragma once

#include <string>
#include <string_view>

#include "platform/backend.h"

namespace app {

// A backend that hands every call on to another; recording and playing
// replays override the few calls they stand in.
class TBackendProxy : public platform::Backend {
 public:
  // Only the pointer is kept: the inner backend is not owned and must outlive the proxy.
  explicit TBackendProxy(platform::Backend& inner) : inner_(&inner) {}

  platform::TSize ScreenSize() const override { return inner_->ScreenSize(); }
  // The inner backend reports window messages to whatever events object is passed on here; an
  // override can hand it a TEventsProxy instead.
  void OpenMainWindow(platform::WindowEvents& events, platform::TMainMenu& menu,
                      platform::TDXTimer& timer) override {
    inner_->OpenMainWindow(events, menu, timer);
  }
  void Present(const platform::TBitmap& frame, int x, int y,
               const platform::TDamage* changed) override {
    inner_->Present(frame, x, y, changed);
  }
  void SetCursor(platform::TCursor cursor) override { inner_->SetCursor(cursor); }
  void SetDialogCursor(platform::TCursor cursor) override { inner_->SetDialogCursor(cursor); }
  void Run() override { inner_->Run(); }
  void Quit() override { inner_->Quit(); }
  int QuitSignal() const override { return inner_->QuitSignal(); }
  void RunModal(platform::ModalWindow& window) override { inner_->RunModal(window); }
  platform::AudioDevice& Audio() override { return inner_->Audio(); }
  void ShowMessage(std::string_view text) override { inner_->ShowMessage(text); }
  std::string GetClipboardText() override { return inner_->GetClipboardText(); }
  void SetClipboardText(std::string_view utf8) override { inner_->SetClipboardText(utf8); }
  void OpenURL(std::string_view url) override { inner_->OpenURL(url); }
  void SetTextInput(bool on) override { inner_->SetTextInput(on); }
  platform::TShiftState KeyModifiers() const override { return inner_->KeyModifiers(); }
  platform::KeySet ReadKeys() override { return inner_->ReadKeys(); }
  void DropTaps() override { inner_->DropTaps(); }
  void DrawText(platform::TBitmap& target, int x, int y, std::string_view utf8,
                const platform::TFontSpec& font, platform::TColor color) override {
    inner_->DrawText(target, x, y, utf8, font, color);
  }
  platform::TSize TextExtent(std::string_view utf8, const platform::TFontSpec& font) override {
    return inner_->TextExtent(utf8, font);
  }

 protected:
  // This serves overrides that add to a call and still pass it on.
  platform::Backend& Inner() const { return *inner_; }

 private:
  platform::Backend* inner_;
};

// Window messages handed on to the game's window; a proxy overrides the
// ones it watches or stands in.
class TEventsProxy : public platform::WindowEvents {
 public:
  // Ownership is the same as for the backend proxy: the inner events must outlive this one.
  explicit TEventsProxy(platform::WindowEvents& inner) : inner_(&inner) {}
  void Paint() override { inner_->Paint(); }
  void KeyDown(int code, bool repeat) override { inner_->KeyDown(code, repeat); }
  void CloseRequested() override { inner_->CloseRequested(); }

 protected:
  platform::WindowEvents& Inner() const { return *inner_; }

 private:
  platform::WindowEvents* inner_;
};

}  // namespace app

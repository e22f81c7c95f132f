#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/text/text_service.h"

namespace platform {

// Records what a sound device would have played, and plays nothing.
class RecordingAudio : public AudioDevice {
 public:
  void Open() override;
  void Close() override { open_ = false; }
  void Load(int, std::span<const std::uint8_t>) override {}
  void Play(int item, int volume) override;
  void SetVolume(int, int) override {}

  bool IsOpen() const { return open_; }
  // Items started since the last call, in order.
  std::vector<int> TakePlays();
  // Makes the next Open fail, as a missing sound card would.
  bool FailOpen = false;

 private:
  bool open_ = false;
  std::vector<int> plays_;
};

// No window, no sound device, no waiting: keys come from a script and
// dialogs close at once.
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(TSize screen = {800, 600}) : screen_(screen) {}

  TSize ScreenSize() const override { return screen_; }
  void OpenMainWindow(WindowEvents& events, TMainMenu& menu, TDXTimer& timer) override;
  void Present(const TBitmap& frame, int x, int y, const TDamage* changed) override;
  void SetCursor(TCursor cursor) override { cursor_ = cursor; }
  void SetDialogCursor(TCursor cursor) override { dialogCursor_ = cursor; }
  void Run() override {}
  void Quit() override { quit_ = true; }
  int QuitSignal() const override { return quitSignal_; }
  void RunModal(ModalWindow&) override {
    ++modalCount_;
    dialogCursor_ = TCursor::Arrow;
  }
  AudioDevice& Audio() override { return audio_; }
  KeySet ReadKeys() override;
  void DropTaps() override { tapped_.reset(); }
  // Real text, so dialogs render the same as on screen.
  void DrawText(TBitmap& target, int x, int y, std::string_view utf8, const TFontSpec& font,
                TColor color) override {
    text_.Draw(target, x, y, utf8, font, color);
  }
  TSize TextExtent(std::string_view utf8, const TFontSpec& font) override {
    return text_.Extent(utf8, font);
  }

  // Message boxes are recorded, not shown; the clipboard is a string.
  void ShowMessage(std::string_view text) override { messages_.emplace_back(text); }
  std::string GetClipboardText() override { return clipboard_; }
  void SetClipboardText(std::string_view utf8) override { clipboard_ = utf8; }
  // Addresses are recorded, not opened.
  void OpenURL(std::string_view url) override { urls_.emplace_back(url); }
  void SetTextInput(bool on) override { textInput_ = on; }
  TShiftState KeyModifiers() const override { return modifiers_; }

  const std::vector<std::string>& Messages() const { return messages_; }
  const std::vector<std::string>& OpenedURLs() const { return urls_; }
  TCursor DialogCursor() const { return dialogCursor_; }
  // As a signal would: the loops end and QuitSignal reports it.
  void SimulateSignal(int sig) {
    quitSignal_ = sig;
    quit_ = true;
  }
  bool TextInputOn() const { return textInput_; }
  // What KeyModifiers reports, for scripted dialog keys.
  void SetKeyModifiers(TShiftState s) { modifiers_ = s; }

  // Scripted keyboard. A key-down also sends the window its key-down message.
  void PressKey(int code);
  // The system's auto-repeat of a key held down: its key-down message once
  // more, flagged as a repeat; the key stays as it was. A key not held
  // does not repeat.
  void RepeatKey(int code);
  void ReleaseKey(int code);

  RecordingAudio& Recorder() { return audio_; }
  TCursor Cursor() const { return cursor_; }
  bool QuitRequested() const { return quit_; }
  int ModalCount() const { return modalCount_; }
  int PresentCount() const { return presentCount_; }
  // What the last present said had changed; empty when it named no part.
  const std::optional<TDamage>& LastChanged() const { return lastChanged_; }
  // The last frame presented (it stays owned by whoever presented it).
  const TBitmap* LastFrame() const { return lastFrame_; }
  TPoint LastFramePos() const { return lastPos_; }
  WindowEvents* Events() const { return events_; }
  TMainMenu* Menu() const { return menu_; }

 private:
  TSize screen_;
  WindowEvents* events_ = nullptr;
  TMainMenu* menu_ = nullptr;
  RecordingAudio audio_;
  text::TextService text_;
  KeySet held_;
  KeySet tapped_;
  TCursor cursor_ = TCursor::None;
  TCursor dialogCursor_ = TCursor::Arrow;
  bool quit_ = false;
  int quitSignal_ = 0;
  int modalCount_ = 0;
  int presentCount_ = 0;
  std::optional<TDamage> lastChanged_;
  const TBitmap* lastFrame_ = nullptr;
  TPoint lastPos_{};
  std::vector<std::string> messages_;
  std::string clipboard_;
  std::vector<std::string> urls_;
  bool textInput_ = false;
  TShiftState modifiers_{};
};

}  // namespace platform

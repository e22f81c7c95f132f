#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/sound.h"
#include "platform/text_painter.h"
#include "platform/timer.h"

namespace platform {

enum class TCursor { None, Arrow, Hand };

// The modifier keys held with the last key a dialog was given.
struct TShiftState {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
};

// What the main window hands the backend: the handlers of its messages.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  // The window needs repainting (expose, or an immediate repaint).
  virtual void Paint() = 0;
  // The raw key-down message, with the virtual-key code. repeat: the
  // system sent it again for a key still held down.
  virtual void KeyDown(int code, bool repeat) = 0;
  // The system asks the window to close.
  virtual void CloseRequested() = 0;
};

// A borderless, centred, modal dialog window. The backend draws its client
// area through Paint and feeds it input until Closed() turns true.
class ModalWindow {
 public:
  virtual ~ModalWindow() = default;
  virtual TSize ClientSize() const = 0;
  virtual void Paint(TBitmap& client) = 0;
  virtual void KeyDown(int code) = 0;
  virtual void MouseDown(int x, int y, bool doubleClick) = 0;
  virtual void MouseUp(int x, int y) = 0;
  // The pointer moved over the dialog (or anywhere, while a button is held).
  virtual void MouseMove(int /*x*/, int /*y*/) {}
  // The right button went down over the dialog.
  virtual void RightMouseDown(int /*x*/, int /*y*/) {}
  virtual void TextInput(std::string_view utf8) = 0;
  virtual bool Closed() const = 0;
};

// The one interface through which the game reaches the system: the window,
// its menu and cursor, the keyboard, sound output, the frame timer's loop
// and modal dialogs. Two implementations: SDL and headless.
class Backend : public KeySource, public TextPainter {
 public:
  ~Backend() override = default;

  // The screen as the game sees it: at a scale of 2 each of its pixels
  // covers four of the screen's.
  virtual TSize ScreenSize() const = 0;

  // Shows the main window (borderless, covering the screen, black) with
  // its menu; the backend keeps both references until the window closes.
  virtual void OpenMainWindow(WindowEvents& events, TMainMenu& menu, TDXTimer& timer) = 0;
  // Copies a frame onto the window's canvas at (x, y), opaque, and shows it.
  // changed, when given, marks all that differs from the frame this same
  // bitmap held when it was last presented; null means anything may have.
  virtual void Present(const TBitmap& frame, int x, int y, const TDamage* changed) = 0;
  virtual void SetCursor(TCursor cursor) = 0;
  // The pointer's shape over the innermost dialog; every dialog opens
  // with the arrow.
  virtual void SetDialogCursor(TCursor cursor) = 0;

  // Runs the message loop until Quit: messages, then the frame timer from
  // idle time while the window is active, sleeping until the next deadline.
  virtual void Run() = 0;
  virtual void Quit() = 0;
  // SIGINT or SIGTERM when one of them ended the loops (Run and RunModal
  // return at once, no window is asked first), else 0.
  virtual int QuitSignal() const = 0;

  // Shows a dialog modally: a nested loop in which the main window keeps
  // repainting and, while its timer is enabled, ticking.
  virtual void RunModal(ModalWindow& window) = 0;

  virtual AudioDevice& Audio() = 0;

  // Dialog text comes from TextPainter.

  // An error message in a box centred on the topmost dialog (or the main
  // window), a nested loop as RunModal's; returns when the player has
  // dismissed it, or at once on a signal.
  virtual void ShowMessage(std::string_view text) = 0;
  virtual std::string GetClipboardText() = 0;
  virtual void SetClipboardText(std::string_view utf8) = 0;
  // Hands an address with its scheme to the system's handler for it.
  virtual void OpenURL(std::string_view url) = 0;
  // Typed text reaches dialogs (TextInput) only while this is on.
  virtual void SetTextInput(bool on) = 0;
  // The modifiers held with the key most recently given to a dialog.
  virtual TShiftState KeyModifiers() const = 0;
};

}  // namespace platform

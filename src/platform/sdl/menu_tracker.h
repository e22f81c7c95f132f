#pragma once

#include "platform/menu.h"
#include "platform/sdl/menu_layout.h"

namespace platform::sdl {

// What a piece of input did to the menu.
struct MenuResult {
  bool Consumed = false;         // the input belonged to the menu
  bool Redraw = false;           // what the menu shows changed
  bool Uncovered = false;        // a drop-down closed; the window under it needs a repaint
  TMenuItem* Clicked = nullptr;  // chosen; click it now that the menu has closed
};

// The menu bar's behaviour, without any drawing: which top-level item is
// highlighted, which drop-down is open and which entry in it is lit, driven
// by mouse and keyboard. Items are held by pointer, so the game may show or
// hide items in between without the highlight jumping to a neighbour.
class MenuTracker {
 public:
  MenuTracker(TMainMenu& menu, MeasureText measure, MenuMetrics metrics = {});

  void SetScreenWidth(int width) { screenWidth_ = width; }
  const MenuMetrics& Metrics() const { return metrics_; }

  std::vector<MenuSlot> Bar() const;
  DropLayout Drop() const;  // empty unless a drop-down is open

  // Menu mode: keys belong to the menu (bar entered from the keyboard, or a drop-down open).
  bool Active() const { return mode_ != Mode::Idle; }
  bool DropOpen() const { return mode_ == Mode::Drop; }
  // Keyboard use shows the mnemonic underlines, as desktops do.
  bool ShowMnemonics() const { return keyboard_ && Active(); }
  const TMenuItem* BarHot() const { return barItem_; }
  const TMenuItem* DropHot() const { return dropItem_; }

  MenuResult MouseMove(TPoint p);
  MenuResult MouseDown(TPoint p);
  MenuResult MouseUp(TPoint p);
  // A key in menu mode (virtual-key code).
  MenuResult KeyDown(int vk);
  // Alt+letter from anywhere, or a plain letter in menu mode.
  MenuResult Mnemonic(char c);
  // Alt tapped alone, or F10: enter or leave the bar.
  MenuResult ToggleKeyboard();
  // Back to idle (the bar was hidden, focus went elsewhere).
  MenuResult Cancel();
  // Drops state that no longer fits the menu, e.g. after the game hid the bar.
  MenuResult Sync();

 private:
  enum class Mode { Idle, Bar, Drop };

  MenuResult OpenDrop(TMenuItem* item, bool lightFirst, int step = 1);
  MenuResult Close();
  MenuResult Choose(TMenuItem* item);

  TMainMenu* menu_;
  MeasureText measure_;
  MenuMetrics metrics_;
  int screenWidth_ = 1 << 20;
  Mode mode_ = Mode::Idle;
  bool keyboard_ = false;
  TMenuItem* barItem_ = nullptr;
  TMenuItem* dropItem_ = nullptr;
};

}  // namespace platform::sdl

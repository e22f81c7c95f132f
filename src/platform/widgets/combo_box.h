#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/geometry.h"
#include "platform/text_painter.h"

namespace platform::widgets {

// UTF-8 positions: the start of the character before / after byte `pos`.
std::size_t PrevChar(const std::string& s, std::size_t pos);
std::size_t NextChar(const std::string& s, std::size_t pos);

// A combo box: a one-line edit field with caret, selection and clipboard,
// and a button that drops a list of items below it. Positions are byte
// offsets into the UTF-8 text, always on character boundaries.
class TComboBox {
 public:
  TRect Bounds;
  TFontSpec Font{11, false, false};
  int ItemHeight = 13;
  std::vector<std::string> Items;
  bool Enabled = true;
  bool Focused = false;
  std::function<void()> OnDblClick;
  std::function<void()> OnChange;  // the text changed by the player
  // The most characters typing and pasting leave in the box (0: no bound);
  // OnMaxLength is told when input was cut there. Texts set or picked
  // from the list are not cut.
  std::size_t MaxLength = 0;
  std::function<void()> OnMaxLength;

  const std::string& Text() const { return text_; }
  // Sets the text with the caret at its start and nothing selected.
  void SetText(const std::string& text);
  void SelectAll();
  std::size_t SelStart() const { return std::min(anchor_, caret_); }
  std::size_t SelLength() const { return std::max(anchor_, caret_) - SelStart(); }
  std::string SelText() const { return text_.substr(SelStart(), SelLength()); }

  bool DroppedDown() const { return dropped_; }
  void SetDroppedDown(bool dropped);

  // Input while the box has the focus. KeyDown returns whether it used the key.
  bool KeyDown(int key, TShiftState shift, Backend& system);
  void TextInput(std::string_view utf8);

  // Mouse input; MouseDown returns whether the box (or its list) took it.
  bool MouseDown(int x, int y, bool doubleClick, TShiftState shift, TextPainter& painter);
  void MouseMove(int x, int y, TextPainter& painter);
  void MouseUp();

  // The field and its button; the list is painted separately, last, as it
  // lies above everything else in the window.
  void Paint(TBitmap& target, TextPainter& painter);
  void PaintList(TBitmap& target, TextPainter& painter) const;

  TRect ButtonRect() const;
  TRect TextRect() const;
  TRect ListRect() const;

 private:
  // The keys of the list, of caret and text, and the Ctrl shortcuts; each
  // returns whether it used the key.
  bool ListKey(int key, TShiftState shift);
  bool EditKey(int key, TShiftState shift, Backend& system);
  bool ShortcutKey(int key, Backend& system);
  // The item equal to the box's text, or -1.
  int IndexOfText() const;
  void Replace(std::string_view with);
  void MoveCaret(std::size_t pos, bool extend);
  void PickItem(int index);
  std::size_t PosAt(int x, TextPainter& painter) const;
  int TextWidth(std::size_t bytes, TextPainter& painter) const;

  std::string text_;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
  int scroll_ = 0;  // pixels of text scrolled off to the left
  bool dropped_ = false;
  int itemIndex_ = -1;
  bool dragging_ = false;
};

}  // namespace platform::widgets

#pragma once

#include <string>

#include "platform/backend.h"

namespace platform::widgets {

// The game's message box, drawn like its dialogs: a title strip, the text,
// and an OK button; Enter, Esc, Space or the button close it.
class TMessageWindow : public ModalWindow {
 public:
  TMessageWindow(TextPainter& painter, std::string title, std::string text);

  TSize ClientSize() const override { return size_; }
  void Paint(TBitmap& client) override;
  void KeyDown(int code) override;
  void MouseDown(int x, int y, bool doubleClick) override;
  void MouseMove(int x, int y) override;
  void MouseUp(int x, int y) override;
  void TextInput(std::string_view) override {}
  bool Closed() const override { return closed_; }

  TRect ButtonRect() const;

 private:
  TextPainter* painter_;
  std::string title_;
  std::string text_;
  TSize size_;
  bool tracking_ = false;
  bool over_ = false;
  bool closed_ = false;
};

}  // namespace platform::widgets

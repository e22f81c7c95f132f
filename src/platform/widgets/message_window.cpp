/*
 * A modal message box sized to its text. The constructor measures the text and fixes the client
 * size, and Paint draws the title strip, the text and the OK button into that size. The input
 * handlers only set flags, which Paint and Closed read. The button closes the box only when the
 * mouse goes down and comes up on it.
 */
#include "platform/widgets/message_window.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "platform/widgets/paint.h"

namespace platform::widgets {
namespace {

constexpr TFontSpec kTextFont{13, false, false};
constexpr TFontSpec kTitleFont{12, true, false};
constexpr int kTitleHeight = 20;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

}  // namespace

TMessageWindow::TMessageWindow(TextPainter& painter, std::string title, std::string text)
    : painter_(&painter), title_(std::move(title)), text_(std::move(text)) {
  // The width is the text's plus 48 pixels, at least 240, and the height is the text's plus 105: a
  // 300 by 32 text gives 348 by 137.
  const TSize extent = painter_->TextExtent(text_, kTextFont);
  size_ = {std::max(240, extent.Width + 48),
           kTitleHeight + 28 + extent.Height + 20 + kButtonHeight + 14};
}

TRect TMessageWindow::ButtonRect() const {
  // The button is centred across and sits 14 pixels above the bottom; in a 348 by 137 window it is
  // {136, 100, 211, 123}.
  const int left = (size_.Width - kButtonWidth) / 2;
  const int top = size_.Height - 14 - kButtonHeight;
  return {left, top, left + kButtonWidth, top + kButtonHeight};
}

void TMessageWindow::Paint(TBitmap& client) {
  client.SetSize(size_.Width, size_.Height);
  TCanvas canvas(client);
  canvas.FillRect({0, 0, size_.Width, size_.Height}, colors::BtnFace);
  RaisedEdge(client, {0, 0, size_.Width, size_.Height});
  const TRect title{3, 3, size_.Width - 3, 3 + kTitleHeight - 2};
  canvas.FillRect(title, colors::Highlight);
  DrawTextClipped(*painter_, client, title, title.Left + 4, title.Top + 2, title_, kTitleFont,
                  colors::White);
  // The text is drawn at (24, 44) and clipped to the area between the title strip and the border.
  DrawTextClipped(*painter_, client, {3, title.Bottom, size_.Width - 3, size_.Height - 3}, 24,
                  kTitleHeight + 24, text_, kTextFont, colors::Black);

  const TRect button = ButtonRect();
  const bool down = tracking_ && over_;
  canvas.FillRect(button, colors::BtnFace);
  // The default button wears a black outline.
  Frame(client, button, colors::Black, colors::Black);
  const TRect inner{button.Left + 1, button.Top + 1, button.Right - 1, button.Bottom - 1};
  // Pressed, the inner edge goes flat grey and the caption below moves one pixel down and right.
  if (down) {
    Frame(client, inner, colors::BtnShadow, colors::BtnShadow);
  } else {
    RaisedEdge(client, inner);
  }
  const TSize caption = painter_->TextExtent("OK", kTextFont);
  const int shift = down ? 1 : 0;
  DrawTextClipped(
      *painter_, client, inner, inner.Left + (inner.Width() - caption.Width) / 2 + shift,
      inner.Top + (inner.Height() - caption.Height) / 2 + shift, "OK", kTextFont, colors::Black);
}

void TMessageWindow::KeyDown(int code) {
  if (code == vk::Enter || code == vk::Escape || code == vk::Space) closed_ = true;
}

void TMessageWindow::MouseDown(int x, int y, bool) {
  // Tracking starts only on a press inside the button; a press elsewhere clears both flags.
  tracking_ = over_ = Contains(ButtonRect(), x, y);
}

void TMessageWindow::MouseMove(int x, int y) {
  if (tracking_) over_ = Contains(ButtonRect(), x, y);
}

void TMessageWindow::MouseUp(int x, int y) {
  if (tracking_ && Contains(ButtonRect(), x, y)) closed_ = true;
  tracking_ = over_ = false;
}

}  // namespace platform::widgets

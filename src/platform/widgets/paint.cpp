/*
 * Drawing helpers shared by the widgets: text clipped through a scratch copy, one-pixel frames and
 * the two-pixel edges built from them, and a hit test on half-open rectangles.
 */
#include "platform/widgets/paint.h"

#include <algorithm>

namespace platform::widgets {

std::string_view ShowableText(std::string_view utf8, int pixels) {
  if (pixels <= 0) return {};
  // It counts characters, not bytes: at 10 pixels the limit is 36, and the cut falls before the
  // lead byte of the 37th character.
  const std::size_t limit = 2 * static_cast<std::size_t>(pixels) + 16;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // A byte starts a character unless it is a UTF-8 continuation byte (10xxxxxx).
    const bool starts = (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
    if (starts && characters++ == limit) return utf8.substr(0, i);
  }
  return utf8;
}

void DrawTextClipped(TextPainter& painter, TBitmap& target, const TRect& clip, int x, int y,
                     std::string_view utf8, const TFontSpec& font, TColor color) {
  // The clip is cut to the bitmap so that the row copies below stay inside it, and the pen's
  // distance to its right edge bounds how much text is laid out.
  const TRect c{std::max(clip.Left, 0), std::max(clip.Top, 0), std::min(clip.Right, target.Width()),
                std::min(clip.Bottom, target.Height())};
  // A name of a million letters would be laid out whole, into a picture as wide.
  utf8 = ShowableText(utf8, c.Right - x);
  if (c.Width() <= 0 || c.Height() <= 0 || utf8.empty()) return;
  // The painter clips only at a bitmap's edges, so the text goes through a
  // scratch bitmap of the clip's size holding what lies under it.
  TBitmap scratch(c.Width(), c.Height());
  for (int row = 0; row < c.Height(); ++row)
    std::copy_n(target.Row(c.Top + row) + c.Left, c.Width(), scratch.Row(row));
  painter.DrawText(scratch, x - c.Left, y - c.Top, utf8, font, color);
  for (int row = 0; row < c.Height(); ++row)
    std::copy_n(scratch.Row(row), c.Width(), target.Row(c.Top + row) + c.Left);
}

void Frame(TBitmap& target, const TRect& r, TColor topLeft, TColor bottomRight) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  TCanvas canvas(target);
  canvas.FillRect({r.Left, r.Top, r.Right, r.Top + 1}, topLeft);
  canvas.FillRect({r.Left, r.Top, r.Left + 1, r.Bottom}, topLeft);
  // The bottom and right lines are drawn last, so the top-right and bottom-left corner pixels take
  // bottomRight.
  canvas.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, bottomRight);
  canvas.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, bottomRight);
}

void SunkenEdge(TBitmap& target, const TRect& r) {
  Frame(target, r, colors::BtnShadow, colors::White);
  Frame(target, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, colors::Black, colors::BtnFace);
}

void RaisedEdge(TBitmap& target, const TRect& r) {
  Frame(target, r, colors::BtnFace, colors::Black);
  Frame(target, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, colors::White,
        colors::BtnShadow);
}

bool Contains(const TRect& r, int x, int y) {
  // Right and bottom edges are exclusive: {0, 0, 75, 23} holds x from 0 to 74.
  return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

}  // namespace platform::widgets

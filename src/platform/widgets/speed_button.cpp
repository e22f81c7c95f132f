/*
 * A picture button. Paint copies the glyph pixel by pixel, clipped to Bounds and the target. The
 * mouse handlers track a press, so that Down() draws the button sunk and MouseUp fires OnClick.
 */
#include "platform/widgets/speed_button.h"

#include <algorithm>

#include "platform/widgets/paint.h"

namespace platform::widgets {

void TSpeedButton::Paint(TBitmap& target) const {
  const int w = Bounds.Width();
  const int h = Bounds.Height();
  // With no caption and no margin the glyph sits at the left, centred
  // vertically; pressed, it moves one pixel down and right.
  const int shift = Down() ? 1 : 0;
  const int gx = Bounds.Left + shift;
  // A 16-high glyph in 24-high bounds starts 4 pixels down, or 5 when pressed.
  const int gy = Bounds.Top + (h - Glyph.Height()) / 2 + shift;
  for (int y = 0; y < Glyph.Height(); ++y) {
    const int ty = gy + y;
    if (ty < std::max(Bounds.Top, 0) || ty >= std::min(Bounds.Bottom, target.Height())) continue;
    for (int x = 0; x < Glyph.Width(); ++x) {
      const int tx = gx + x;
      if (tx < std::max(Bounds.Left, 0) || tx >= std::min(Bounds.Left + w, target.Width()))
        continue;
      target.SetPixel(tx, ty, Glyph.Pixel(x, y));
    }
  }
  // The frame is drawn after the glyph, so the sunken frame covers the glyph's edge pixels.
  if (Down()) Frame(target, Bounds, colors::BtnShadow, colors::White);
}

bool TSpeedButton::MouseDown(int x, int y) {
  if (!Contains(Bounds, x, y)) return false;
  tracking_ = true;
  over_ = true;
  return true;
}

void TSpeedButton::MouseMove(int x, int y) {
  if (tracking_) over_ = Contains(Bounds, x, y);
}

void TSpeedButton::MouseUp(int x, int y) {
  if (!tracking_) return;
  // The state is cleared before OnClick, so the handler, or a repaint it causes, sees the button
  // up.
  tracking_ = false;
  over_ = false;
  if (Contains(Bounds, x, y) && OnClick) OnClick();
}

}  // namespace platform::widgets

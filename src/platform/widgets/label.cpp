/*
 * Paints Caption from the top-left of Bounds. With AutoSize the clip is the text's own extent from
 * that corner; otherwise it is Bounds itself.
 */
#include "platform/widgets/label.h"

#include "platform/widgets/paint.h"

namespace platform::widgets {

void TLabel::Paint(TBitmap& target, TextPainter& painter) const {
  TRect clip = Bounds;
  if (AutoSize) {
    const TSize size = painter.TextExtent(Caption, Font);
    clip = {Bounds.Left, Bounds.Top, Bounds.Left + size.Width, Bounds.Top + size.Height};
  }
  DrawTextClipped(painter, target, clip, Bounds.Left, Bounds.Top, Caption, Font, Color);
}

}  // namespace platform::widgets

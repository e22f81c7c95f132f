#pragma once

#include <string>

#include "platform/geometry.h"
#include "platform/text_painter.h"

namespace platform::widgets {

// A line of text on a transparent background. With AutoSize the label is as
// large as its text; otherwise the text is clipped to the bounds.
class TLabel {
 public:
  TRect Bounds;
  bool AutoSize = true;
  std::string Caption;
  TFontSpec Font{11, false, false};
  TColor Color = 0;  // the text's colour

  void Paint(TBitmap& target, TextPainter& painter) const;
};

}  // namespace platform::widgets

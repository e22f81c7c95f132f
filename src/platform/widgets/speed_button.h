#pragma once

#include <functional>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace platform::widgets {

// A flat button showing a picture. It looks pressed while the mouse button
// that went down on it is held over it, and clicks when released there.
class TSpeedButton {
 public:
  TRect Bounds;
  TBitmap Glyph;
  std::function<void()> OnClick;

  void Paint(TBitmap& target) const;

  // Each returns whether the button took the event.
  bool MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(int x, int y);

  bool Down() const { return tracking_ && over_; }

 private:
  bool tracking_ = false;
  bool over_ = false;
};

}  // namespace platform::widgets

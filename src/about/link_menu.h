#pragma once

#include <string>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/text_painter.h"

namespace about {

// The hyperlink's right-click menu: one entry, "&Copy", drawn in the main
// menu's look (black, green lettering, grey and green frame, lit entry in
// green) at the menu's text size.
class TLinkMenu {
 public:
  static constexpr const char* kCaption = "&Copy";
  static constexpr int kFontPixels = 14;
  static constexpr int kItemHeight = 26;
  static constexpr int kPadY = 4;  // inside the frame, above and below the entry
  static constexpr int kCheckColumn = 30;
  static constexpr int kMinWidth = 170;

  // Opens at the pointer (x, y), inside `area`.
  void Popup(int x, int y, platform::TSize area);
  void Hide() {
    Visible = false;
    Lit = false;
  }
  // The entry lights up under the pointer.
  void Track(int x, int y) { Lit = Visible && OnEntry(x, y); }
  bool OnEntry(int x, int y) const;
  bool Contains(int x, int y) const;
  void Paint(platform::TBitmap& target, platform::TextPainter& painter) const;

  bool Visible = false;
  bool Lit = false;
  platform::TRect Frame;
};

}  // namespace about

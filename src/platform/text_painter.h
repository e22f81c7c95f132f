#pragma once

#include <string_view>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace platform {

// A face of the program's one typeface (DejaVu Sans), for dialog text.
struct TFontSpec {
  int PixelHeight = 13;  // em height in pixels
  bool Bold = false;
  bool Underline = false;
};

// Draws and measures dialog text; the backends implement it, and dialog
// widgets need nothing else to paint.
class TextPainter {
 public:
  virtual ~TextPainter() = default;
  // UTF-8, anti-aliased onto the bitmap with the line's top-left corner at
  // (x, y); clipped at the bitmap's edges.
  virtual void DrawText(TBitmap& target, int x, int y, std::string_view utf8, const TFontSpec& font,
                        TColor color) = 0;
  // The size of that line: advance width and the font's line height.
  virtual TSize TextExtent(std::string_view utf8, const TFontSpec& font) = 0;
};

}  // namespace platform

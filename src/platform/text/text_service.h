#pragma once

#include <memory>
#include <string_view>

#include "platform/backend.h"

namespace platform::text {

class FontCache;

// Dialog text drawn into bitmaps, without any window: both backends use it.
class TextService {
 public:
  TextService();
  ~TextService();

  void Draw(TBitmap& target, int x, int y, std::string_view utf8, const TFontSpec& font,
            TColor color);
  TSize Extent(std::string_view utf8, const TFontSpec& font);

 private:
  FontCache& Fonts();

  std::unique_ptr<FontCache> fonts_;  // opened on first use
};

}  // namespace platform::text

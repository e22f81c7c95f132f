#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace platform::text {

class FontCache;

// Dialog text drawn into bitmaps, without any window: both backends use it.
// A line is split into runs of one face and one direction: characters the
// embedded font lacks are drawn with a system font that has them, and
// right-to-left scripts are laid out right to left.
class TextService {
 public:
  TextService();
  ~TextService();

  void Draw(TBitmap& target, int x, int y, std::string_view utf8, const TFontSpec& font,
            TColor color);
  TSize Extent(std::string_view utf8, const TFontSpec& font);

 private:
  struct Run;
  FontCache& Fonts();
  // The runs of `utf8` in the order they are drawn from left to right.
  std::vector<Run> Layout(std::string_view utf8, const TFontSpec& font);

  std::unique_ptr<FontCache> fonts_;  // opened on first use
};

}  // namespace platform::text

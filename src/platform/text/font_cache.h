#pragma once

#include <SDL_ttf.h>

#include <map>
#include <tuple>

namespace platform::text {

// The embedded DejaVu Sans faces, opened on first use per size and style.
// Sizes are em heights in pixels.
class FontCache {
 public:
  FontCache();  // throws std::runtime_error when the font engine cannot start
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  TTF_Font* Get(int pixelHeight, bool bold, bool underline);

 private:
  std::map<std::tuple<int, bool, bool>, TTF_Font*> fonts_;
};

}  // namespace platform::text

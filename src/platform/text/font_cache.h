#pragma once

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/text/system_fonts.h"

namespace platform::text {

// The embedded DejaVu Sans faces, opened on first use per size and style,
// and the system faces that stand in for the characters they lack. Sizes
// are em heights in pixels.
class FontCache {
 public:
  FontCache();  // throws std::runtime_error when the font engine cannot start
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  TTF_Font* Get(int pixelHeight, bool bold, bool underline);

  // The face to draw `c` with: the embedded one when it has the glyph, else
  // a system face that has it, else the embedded one, which shows its box.
  TTF_Font* ForChar(char32_t c, int pixelHeight, bool bold, bool underline);

 private:
  // The font engine, started first and shut down last: the system fonts
  // may hold faces of their own until they go.
  struct Engine {
    Engine();  // throws std::runtime_error when the engine cannot start
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
  };
  Engine engine_;
  using Key = std::tuple<int, bool, bool>;
  std::map<Key, TTF_Font*> fonts_;
  SystemFonts system_;
  std::map<std::tuple<const SystemFace*, int, bool, bool>, TTF_Font*> standIns_;
};

}  // namespace platform::text

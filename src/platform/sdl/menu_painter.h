#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/sdl/menu_tracker.h"
#include "platform/text/font_cache.h"

namespace platform::sdl {

// Draws the menu bar and its drop-down over the main window: a dark bar
// with light text, an accent for the lit entry.
class MenuPainter {
 public:
  static constexpr int kFontPixels = 14;

  MenuPainter(SDL_Renderer* renderer, text::FontCache& fonts);
  ~MenuPainter();
  MenuPainter(const MenuPainter&) = delete;
  MenuPainter& operator=(const MenuPainter&) = delete;

  int Measure(std::string_view text);
  void Draw(const MenuTracker& menu, int windowWidth);

 private:
  struct Text {
    SDL_Texture* Texture = nullptr;
    int W = 0;
    int H = 0;
  };
  const Text& Render(const std::string& text, SDL_Color color);
  void DrawCaption(const TMenuItem& item, int x, const SDL_Rect& row, SDL_Color color,
                   bool underline);

  SDL_Renderer* renderer_;
  TTF_Font* font_;
  std::unordered_map<std::string, int> widths_;
  std::map<std::pair<std::string, Uint32>, Text> texts_;
};

}  // namespace platform::sdl

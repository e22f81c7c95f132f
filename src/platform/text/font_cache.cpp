#include "platform/text/font_cache.h"

#include <stdexcept>
#include <string>

#include "assets/embedded.h"

namespace platform::text {

FontCache::FontCache() {
  // TTF_Init counts its users, so the backends may each hold one.
  if (TTF_Init() != 0) throw std::runtime_error(std::string("font engine: ") + TTF_GetError());
}

FontCache::~FontCache() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  TTF_Quit();
}

TTF_Font* FontCache::Get(int pixelHeight, bool bold, bool underline) {
  const auto key = std::make_tuple(pixelHeight, bold, underline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const auto file =
      assets::EmbeddedAsset(bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf");
  // At the default 72 dpi a point is a pixel.
  TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1,
                                  pixelHeight);
  if (font == nullptr) throw std::runtime_error(std::string("font: ") + TTF_GetError());
  if (underline) TTF_SetFontStyle(font, TTF_STYLE_UNDERLINE);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_.emplace(key, font);
  return font;
}

}  // namespace platform::text

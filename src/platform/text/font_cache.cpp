#include "platform/text/font_cache.h"

#include <stdexcept>
#include <string>

#include "assets/embedded.h"

namespace platform::text {

FontCache::Engine::Engine() {
  // TTF_Init counts its users, so the backends may each hold one.
  if (TTF_Init() != 0) throw std::runtime_error(std::string("font engine: ") + TTF_GetError());
}

FontCache::Engine::~Engine() { TTF_Quit(); }

FontCache::FontCache() = default;

FontCache::~FontCache() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  for (auto& [key, font] : standIns_) {
    if (font != nullptr) TTF_CloseFont(font);
  }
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

TTF_Font* FontCache::ForChar(char32_t c, int pixelHeight, bool bold, bool underline) {
  TTF_Font* embedded = Get(pixelHeight, bold, underline);
  // Control characters have no glyph in any font.
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || TTF_GlyphIsProvided32(embedded, c) != 0)
    return embedded;
  const SystemFace* face = system_.Covering(c, bold);
  if (face == nullptr) return embedded;
  const auto key = std::make_tuple(face, pixelHeight, bold, underline);
  auto it = standIns_.find(key);
  if (it == standIns_.end()) {
    // A file that fails to open is remembered as such, not retried.
    TTF_Font* font = TTF_OpenFontIndex(face->File.c_str(), pixelHeight, face->Index);
    if (font != nullptr) {
      // Without a bold face of its own, the stand-in is emboldened, as the
      // text around it is bold.
      const int style =
          (bold && !face->Bold ? TTF_STYLE_BOLD : 0) | (underline ? TTF_STYLE_UNDERLINE : 0);
      TTF_SetFontStyle(font, style);
      TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    it = standIns_.emplace(key, font).first;
  }
  if (it->second == nullptr || TTF_GlyphIsProvided32(it->second, c) == 0) return embedded;
  return it->second;
}

}  // namespace platform::text

#include "platform/text/text_service.h"

#include <algorithm>
#include <string>

#include "platform/text/font_cache.h"

namespace platform::text {

TextService::TextService() = default;
TextService::~TextService() = default;

FontCache& TextService::Fonts() {
  if (!fonts_) fonts_ = std::make_unique<FontCache>();
  return *fonts_;
}

TSize TextService::Extent(std::string_view utf8, const TFontSpec& font) {
  TTF_Font* f = Fonts().Get(font.PixelHeight, font.Bold, font.Underline);
  int w = 0;
  int h = 0;
  if (!utf8.empty()) TTF_SizeUTF8(f, std::string(utf8).c_str(), &w, &h);
  return {w, TTF_FontHeight(f)};
}

void TextService::Draw(TBitmap& target, int x, int y, std::string_view utf8, const TFontSpec& font,
                       TColor color) {
  if (utf8.empty() || target.Empty()) return;
  TTF_Font* f = Fonts().Get(font.PixelHeight, font.Bold, font.Underline);
  const SDL_Color c{static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                    static_cast<Uint8>(color), 255};
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, std::string(utf8).c_str(), c);
  if (s == nullptr) return;
  // Blended text is ARGB8888 with the coverage in alpha.
  const int x0 = std::max(0, -x);
  const int y0 = std::max(0, -y);
  const int x1 = std::min(s->w, target.Width() - x);
  const int y1 = std::min(s->h, target.Height() - y);
  for (int sy = y0; sy < y1; ++sy) {
    const auto* src =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + sy * s->pitch);
    TColor* row = target.Row(y + sy);
    for (int sx = x0; sx < x1; ++sx) {
      const Uint32 a = src[sx] >> 24;
      if (a == 0) continue;
      TColor& dst = row[x + sx];
      if (a == 255) {
        dst = src[sx] & 0xFFFFFF;
        continue;
      }
      const TColor d = dst;
      const Uint32 p = src[sx];
      auto mix = [a](Uint32 fg, Uint32 bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
      dst = (mix((p >> 16) & 0xFF, (d >> 16) & 0xFF) << 16) |
            (mix((p >> 8) & 0xFF, (d >> 8) & 0xFF) << 8) | mix(p & 0xFF, d & 0xFF);
    }
  }
  SDL_FreeSurface(s);
}

}  // namespace platform::text

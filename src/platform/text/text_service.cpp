/*
 * Lays out and draws one line of UTF-8 text. Layout splits the text into runs of one face and one
 * bidi level, put in visual order. Extent adds up the shaped width of each run, and Draw renders
 * each run with SDL_ttf and blends it into a TBitmap from left to right. A Shaping sets a face
 * right to left for one run and restores it when it goes out of scope, so it must live until its
 * run is measured or rendered.
 */
#include "platform/text/text_service.h"

#include <algorithm>
#include <string>

#include "platform/text/bidi.h"
#include "platform/text/font_cache.h"
#include "platform/utf8.h"

namespace platform::text {

struct TextService::Run {
  std::size_t Begin;  // bytes of the text, in logical order
  std::size_t End;
  TTF_Font* Font;
  std::uint8_t Level;  // odd: right to left
  const char* Script;  // the right-to-left script's tag, or nullptr
};

namespace {

// Sets a face to shape one run right to left and back to its defaults
// (left to right, no script) afterwards. Without HarfBuzz in SDL_ttf the
// run's characters are reversed instead, which is right for the letters of
// scripts that need no joining.
class Shaping {
 public:
  Shaping(TTF_Font* font, std::string_view logical, bool rtl, const char* script)
      : font_(rtl ? font : nullptr), text_(logical) {
    if (font_ == nullptr) return;
    // On failure font_ is cleared, so the destructor restores nothing.
    if (TTF_SetFontDirection(font_, TTF_DIRECTION_RTL) != 0) {
      font_ = nullptr;
      text_ = Reversed(logical);
      return;
    }
    if (script != nullptr) TTF_SetFontScriptName(font_, script);
  }
  ~Shaping() {
    if (font_ == nullptr) return;
    TTF_SetFontDirection(font_, TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font_, "Zzzz");
  }
  Shaping(const Shaping&) = delete;
  Shaping& operator=(const Shaping&) = delete;

  const char* Text() const { return text_.c_str(); }

 private:
  static std::string Reversed(std::string_view utf8) {
    std::string out;
    // Walks back from the end, skipping continuation bytes to reach each character's lead byte, so
    // multi-byte characters stay whole while their order is reversed.
    for (std::size_t end = utf8.size(); end > 0;) {
      std::size_t begin = end - 1;
      while (begin > 0 && (static_cast<unsigned char>(utf8[begin]) & 0xC0) == 0x80) --begin;
      out.append(utf8.substr(begin, end - begin));
      end = begin;
    }
    return out;
  }

  TTF_Font* font_;
  std::string text_;
};

// Blends blended-mode text (ARGB8888, the coverage in alpha) into the
// target, clipped to it.
void Blend(TBitmap& target, int x, int y, const SDL_Surface* s) {
  // x0..x1 and y0..y1 bound the part of the surface that lands inside the target; a surface wholly
  // outside gives an empty range.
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
      // Rounding blend per channel; example: a=128, fg=255, bg=0 gives (32640+127)/255 = 128.
      auto mix = [a](Uint32 fg, Uint32 bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
      dst = (mix((p >> 16) & 0xFF, (d >> 16) & 0xFF) << 16) |
            (mix((p >> 8) & 0xFF, (d >> 8) & 0xFF) << 8) | mix(p & 0xFF, d & 0xFF);
    }
  }
}

}  // namespace

TextService::TextService() = default;
TextService::~TextService() = default;

FontCache& TextService::Fonts() {
  // The font cache, and with it the font engine, starts on first use; its constructor may throw.
  if (!fonts_) fonts_ = std::make_unique<FontCache>();
  return *fonts_;
}

std::vector<TextService::Run> TextService::Layout(std::string_view utf8, const TFontSpec& font) {
  FontCache& fonts = Fonts();
  TTF_Font* embedded = fonts.Get(font.PixelHeight, font.Bold, font.Underline);
  // Pure ASCII skips decoding and bidi: it becomes one left-to-right run in the embedded face.
  if (std::all_of(utf8.begin(), utf8.end(), [](char b) { return (b & 0x80) == 0; }))
    return {{0, utf8.size(), embedded, 0, nullptr}};

  std::u32string chars;
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t c = 0xFFFD;  // a stray byte is one character of its own
    // At least one byte is taken per character, so the loop always advances.
    const std::size_t length = std::max<std::size_t>(1, DecodeUtf8(utf8.substr(at), c));
    chars.push_back(c);
    starts.push_back(at);
    at += length;
  }
  // This final start lets starts[i + 1] give the end of the last character.
  starts.push_back(utf8.size());
  const std::vector<std::uint8_t> levels = BidiLevels(chars);

  std::vector<Run> runs;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const BidiClass type = BidiClassOf(chars[i]);
    // Marks, joiners, variation selectors and the direction controls stay
    // with the letter before them.
    const bool attached = !runs.empty() && (type == BidiClass::NSM || type == BidiClass::BN ||
                                            ExplicitFormatting(type));
    TTF_Font* face = attached
                         ? runs.back().Font
                         : fonts.ForChar(chars[i], font.PixelHeight, font.Bold, font.Underline);
    // A new run starts whenever the face or the level changes; Latin followed by Hebrew at level 1
    // splits into two runs even in one face.
    if (runs.empty() || runs.back().Font != face || runs.back().Level != levels[i]) {
      runs.push_back({starts[i], starts[i + 1], face, levels[i], nullptr});
    } else {
      runs.back().End = starts[i + 1];
    }
    // A run's script comes from its first odd-level character that has a known tag.
    if (runs.back().Script == nullptr && levels[i] % 2 == 1)
      runs.back().Script = RightToLeftScript(chars[i]);
  }
  ToVisualOrder(runs);
  return runs;
}

TSize TextService::Extent(std::string_view utf8, const TFontSpec& font) {
  TTF_Font* embedded = Fonts().Get(font.PixelHeight, font.Bold, font.Underline);
  int width = 0;
  if (!utf8.empty()) {
    for (const Run& run : Layout(utf8, font)) {
      const Shaping shaping(run.Font, utf8.substr(run.Begin, run.End - run.Begin),
                            run.Level % 2 == 1, run.Script);
      int w = 0;
      int h = 0;
      TTF_SizeUTF8(run.Font, shaping.Text(), &w, &h);
      width += w;
    }
  }
  return {width, TTF_FontHeight(embedded)};
}

void TextService::Draw(TBitmap& target, int x, int y, std::string_view utf8, const TFontSpec& font,
                       TColor color) {
  if (utf8.empty() || target.Empty()) return;
  TTF_Font* embedded = Fonts().Get(font.PixelHeight, font.Bold, font.Underline);
  // TColor is read as red in bits 16-23, green in 8-15 and blue in 0-7, and the text is drawn
  // fully opaque.
  const SDL_Color c{static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                    static_cast<Uint8>(color), 255};
  for (const Run& run : Layout(utf8, font)) {
    const Shaping shaping(run.Font, utf8.substr(run.Begin, run.End - run.Begin), run.Level % 2 == 1,
                          run.Script);
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(run.Font, shaping.Text(), &w, &h);
    // Stand-ins sit on the embedded face's baseline.
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(run.Font, shaping.Text(), c)) {
      // y is the top of the embedded face's line; shifting by the difference in ascent puts every
      // run on one baseline.
      Blend(target, x, y + TTF_FontAscent(embedded) - TTF_FontAscent(run.Font), s);
      SDL_FreeSurface(s);
    }
    // x advances by the measured width even when rendering fails, so later runs keep their place.
    x += w;
  }
}

}  // namespace platform::text

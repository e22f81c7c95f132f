/*
 * Draws the menu state that a MenuTracker reports using SDL. It paints the bar strip, each
 * top-level caption with a hover or lit highlight, and the open drop-down with its shadow, frame,
 * separators, check marks and captions. The rectangles come from the tracker's Bar and Drop, so
 * painting only reads slots and hot items. Caption widths are cached per string, and rendered text
 * textures per string and colour, for the painter's lifetime. The destructor frees those textures.
 */
#include "platform/sdl/menu_painter.h"

#include "platform/menu_style.h"

namespace platform::sdl {
namespace {

constexpr SDL_Color Sdl(TColor c) {
  // The colour is read as 0xRRGGBB in the low 24 bits and made fully opaque.
  return {static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c), 255};
}

constexpr SDL_Color kBar = Sdl(menu_style::Bar);
constexpr SDL_Color kFrameOuter = Sdl(menu_style::FrameOuter);
constexpr SDL_Color kFrameInner = Sdl(menu_style::FrameInner);
constexpr SDL_Color kText = Sdl(menu_style::Text);
constexpr SDL_Color kHover = Sdl(menu_style::Hover);
constexpr SDL_Color kLit = Sdl(menu_style::Lit);
constexpr SDL_Color kLitText = Sdl(menu_style::LitText);
constexpr SDL_Color kDrop = Sdl(menu_style::Drop);
constexpr SDL_Color kSeparator = Sdl(menu_style::Separator);
constexpr SDL_Color kGreyed = Sdl(menu_style::Greyed);

SDL_Rect ToSdl(const TRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }

void Fill(SDL_Renderer* r, const SDL_Rect& rect, SDL_Color c) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(r, &rect);
}

void Outline(SDL_Renderer* r, const SDL_Rect& rect, SDL_Color c) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_RenderDrawRect(r, &rect);
}

// The cache key drops alpha, so colours that differ only in alpha would share a texture.
Uint32 Pack(SDL_Color c) { return (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b; }

// Where the mnemonic letter sits in the shown caption, or -1.
int MnemonicIndex(const std::string& caption) {
  // Counts positions in the caption as shown. Each "&&" counts as one character, and the first
  // single "&" marks the next one. For example, "R&&D &Go" yields 4, the 'G' in "R&D Go". The
  // count is in bytes.
  int shown = 0;
  for (std::size_t i = 0; i < caption.size(); ++i, ++shown) {
    if (caption[i] != '&' || i + 1 >= caption.size()) continue;
    if (caption[i + 1] != '&') return shown;
    ++i;
  }
  return -1;
}

}  // namespace

MenuPainter::MenuPainter(SDL_Renderer* renderer, text::FontCache& fonts)
    : renderer_(renderer), font_(fonts.Get(kFontPixels, false, false)) {}

MenuPainter::~MenuPainter() {
  for (auto& [key, text] : texts_) SDL_DestroyTexture(text.Texture);
}

int MenuPainter::Measure(std::string_view text) {
  const std::string key(text);
  if (auto it = widths_.find(key); it != widths_.end()) return it->second;
  int w = 0;
  int h = 0;
  // An empty string skips the font call and caches 0. A failed size query also leaves 0.
  if (!key.empty()) TTF_SizeUTF8(font_, key.c_str(), &w, &h);
  widths_.emplace(key, w);
  return w;
}

const MenuPainter::Text& MenuPainter::Render(const std::string& text, SDL_Color color) {
  const auto key = std::make_pair(text, Pack(color));
  if (auto it = texts_.find(key); it != texts_.end()) return it->second;
  Text t;
  // If rendering fails, a null texture is cached, so the string is not retried. Callers check
  // Texture before using it.
  if (SDL_Surface* s = TTF_RenderUTF8_Blended(font_, text.c_str(), color)) {
    t = {SDL_CreateTextureFromSurface(renderer_, s), s->w, s->h};
    SDL_FreeSurface(s);
  }
  return texts_.emplace(key, t).first->second;
}

void MenuPainter::DrawCaption(const TMenuItem& item, int x, const SDL_Rect& row, SDL_Color color,
                              bool underline) {
  const std::string shown = item.DisplayCaption();
  const Text& t = Render(shown, color);
  if (t.Texture == nullptr) return;
  // Centres the text vertically in the row.
  const int y = row.y + (row.h - t.H) / 2;
  const SDL_Rect dst{x, y, t.W, t.H};
  SDL_RenderCopy(renderer_, t.Texture, nullptr, &dst);
  const int at = underline ? MnemonicIndex(item.Caption) : -1;
  // An out-of-range marker position would put the underline past the shown text, so it is skipped.
  if (at < 0 || at >= static_cast<int>(shown.size())) return;
  const int left = x + Measure(shown.substr(0, at));
  const int width = Measure(shown.substr(at, 1));
  // A 1-pixel underline sits 2 pixels below the ascent. It starts at the width of the text before
  // the letter and spans that letter's width.
  Fill(renderer_, {left, y + TTF_FontAscent(font_) + 2, width, 1}, color);
}

void MenuPainter::Draw(const MenuTracker& menu, int windowWidth) {
  const MenuMetrics& m = menu.Metrics();
  const auto bar = menu.Bar();
  // A hidden or empty bar draws nothing, not even a drop-down.
  if (bar.empty()) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // The bar fills all but its last two rows, which take the inner and outer frame lines.
  Fill(renderer_, {0, 0, windowWidth, m.BarHeight - 2}, kBar);
  Fill(renderer_, {0, m.BarHeight - 2, windowWidth, 1}, kFrameInner);
  Fill(renderer_, {0, m.BarHeight - 1, windowWidth, 1}, kFrameOuter);

  for (const MenuSlot& slot : bar) {
    SDL_Rect r = ToSdl(slot.Rect);
    const bool hot = slot.Item == menu.BarHot();
    const bool open = hot && menu.DropOpen();
    if (hot) Fill(renderer_, {r.x + 2, r.y + 3, r.w - 4, r.h - 6}, open ? kLit : kHover);
    // A disabled item shows grey whether it is hot or not.
    const SDL_Color text = !slot.Item->Enabled ? kGreyed : open ? kLitText : kText;
    DrawCaption(*slot.Item, r.x + m.BarItemPad, r, text, menu.ShowMnemonics());
  }

  const DropLayout drop = menu.Drop();
  if (drop.Slots.empty()) return;
  const SDL_Rect frame = ToSdl(drop.Frame);
  // A soft shadow lifts the drop-down off the field.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // Four offset passes with alpha 56, 42, 28 and 14 blend over each other, darkest nearest the
  // frame. The opaque frame is then drawn over their overlap.
  for (int i = 1; i <= 4; ++i) {
    Fill(renderer_, {frame.x + i, frame.y + i, frame.w, frame.h},
         {0, 0, 0, static_cast<Uint8>(70 - i * 14)});
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  Fill(renderer_, frame, kDrop);
  Outline(renderer_, frame, kFrameOuter);
  Outline(renderer_, {frame.x + 1, frame.y + 1, frame.w - 2, frame.h - 2}, kFrameInner);

  for (const MenuSlot& slot : drop.Slots) {
    const SDL_Rect r = ToSdl(slot.Rect);
    const TMenuItem& item = *slot.Item;
    if (item.IsSeparator()) {
      // A separator is a single line across its row's middle, inset 8 pixels on each side.
      Fill(renderer_, {r.x + 8, r.y + r.h / 2, r.w - 16, 1}, kSeparator);
      continue;
    }
    const bool lit = &item == menu.DropHot();
    if (lit) Fill(renderer_, {r.x + 3, r.y + 1, r.w - 6, r.h - 2}, kLit);
    const SDL_Color color = !item.Enabled ? kGreyed : lit ? kLitText : kText;
    if (item.Checked) {
      const Text& mark = Render("\u2713", color);
      if (mark.Texture != nullptr) {
        // Centres the mark in the check column, nudged one pixel right.
        const SDL_Rect dst{r.x + (m.CheckColumn - mark.W) / 2 + 1, r.y + (r.h - mark.H) / 2, mark.W,
                           mark.H};
        SDL_RenderCopy(renderer_, mark.Texture, nullptr, &dst);
      }
    }
    DrawCaption(item, r.x + m.CheckColumn, r, color, menu.ShowMnemonics());
  }
}

}  // namespace platform::sdl

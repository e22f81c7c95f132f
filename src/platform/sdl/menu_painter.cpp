#include "platform/sdl/menu_painter.h"

namespace platform::sdl {
namespace {

constexpr SDL_Color kBar{40, 42, 46, 255};
constexpr SDL_Color kBarEdge{24, 25, 28, 255};
constexpr SDL_Color kText{228, 230, 234, 255};
constexpr SDL_Color kHover{64, 67, 74, 255};
constexpr SDL_Color kOpen{78, 82, 91, 255};
constexpr SDL_Color kDrop{47, 49, 54, 255};
constexpr SDL_Color kBorder{78, 81, 89, 255};
constexpr SDL_Color kSeparator{72, 75, 82, 255};
constexpr SDL_Color kAccent{53, 110, 200, 255};
constexpr SDL_Color kAccentText{255, 255, 255, 255};
constexpr SDL_Color kGreyed{120, 124, 132, 255};

SDL_Rect ToSdl(const TRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }

void Fill(SDL_Renderer* r, const SDL_Rect& rect, SDL_Color c) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(r, &rect);
}

// A rectangle with its corners cut by a two-pixel staircase: reads as rounded.
void FillRounded(SDL_Renderer* r, const SDL_Rect& rect, SDL_Color c) {
  if (rect.w < 6 || rect.h < 6) return Fill(r, rect, c);
  Fill(r, {rect.x + 2, rect.y, rect.w - 4, 1}, c);
  Fill(r, {rect.x + 1, rect.y + 1, rect.w - 2, 1}, c);
  Fill(r, {rect.x, rect.y + 2, rect.w, rect.h - 4}, c);
  Fill(r, {rect.x + 1, rect.y + rect.h - 2, rect.w - 2, 1}, c);
  Fill(r, {rect.x + 2, rect.y + rect.h - 1, rect.w - 4, 1}, c);
}

Uint32 Pack(SDL_Color c) { return (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b; }

// Where the mnemonic letter sits in the shown caption, or -1.
int MnemonicIndex(const std::string& caption) {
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
  if (!key.empty()) TTF_SizeUTF8(font_, key.c_str(), &w, &h);
  widths_.emplace(key, w);
  return w;
}

const MenuPainter::Text& MenuPainter::Render(const std::string& text, SDL_Color color) {
  const auto key = std::make_pair(text, Pack(color));
  if (auto it = texts_.find(key); it != texts_.end()) return it->second;
  Text t;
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
  const int y = row.y + (row.h - t.H) / 2;
  const SDL_Rect dst{x, y, t.W, t.H};
  SDL_RenderCopy(renderer_, t.Texture, nullptr, &dst);
  const int at = underline ? MnemonicIndex(item.Caption) : -1;
  if (at < 0 || at >= static_cast<int>(shown.size())) return;
  const int left = x + Measure(shown.substr(0, at));
  const int width = Measure(shown.substr(at, 1));
  Fill(renderer_, {left, y + TTF_FontAscent(font_) + 2, width, 1}, color);
}

void MenuPainter::Draw(const MenuTracker& menu, int windowWidth) {
  const MenuMetrics& m = menu.Metrics();
  const auto bar = menu.Bar();
  if (bar.empty()) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  Fill(renderer_, {0, 0, windowWidth, m.BarHeight - 1}, kBar);
  Fill(renderer_, {0, m.BarHeight - 1, windowWidth, 1}, kBarEdge);

  for (const MenuSlot& slot : bar) {
    SDL_Rect r = ToSdl(slot.Rect);
    if (slot.Item == menu.BarHot()) {
      const SDL_Rect lit{r.x + 2, r.y + 3, r.w - 4, r.h - 6};
      FillRounded(renderer_, lit, menu.DropOpen() ? kOpen : kHover);
    }
    DrawCaption(*slot.Item, r.x + m.BarItemPad, r, slot.Item->Enabled ? kText : kGreyed,
                menu.ShowMnemonics());
  }

  const DropLayout drop = menu.Drop();
  if (drop.Slots.empty()) return;
  const SDL_Rect frame = ToSdl(drop.Frame);
  // A soft shadow lifts the drop-down off the field.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (int i = 1; i <= 4; ++i) {
    Fill(renderer_, {frame.x + i, frame.y + i, frame.w, frame.h},
         {0, 0, 0, static_cast<Uint8>(70 - i * 14)});
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  Fill(renderer_, frame, kDrop);
  SDL_SetRenderDrawColor(renderer_, kBorder.r, kBorder.g, kBorder.b, 255);
  SDL_RenderDrawRect(renderer_, &frame);

  for (const MenuSlot& slot : drop.Slots) {
    const SDL_Rect r = ToSdl(slot.Rect);
    const TMenuItem& item = *slot.Item;
    if (item.IsSeparator()) {
      Fill(renderer_, {r.x + 8, r.y + r.h / 2, r.w - 16, 1}, kSeparator);
      continue;
    }
    const bool lit = &item == menu.DropHot();
    if (lit) FillRounded(renderer_, {r.x + 4, r.y + 1, r.w - 8, r.h - 2}, kAccent);
    const SDL_Color color = !item.Enabled ? kGreyed : lit ? kAccentText : kText;
    if (item.Checked) {
      const Text& mark = Render("\u2713", color);
      if (mark.Texture != nullptr) {
        const SDL_Rect dst{r.x + (m.CheckColumn - mark.W) / 2 + 1, r.y + (r.h - mark.H) / 2, mark.W,
                           mark.H};
        SDL_RenderCopy(renderer_, mark.Texture, nullptr, &dst);
      }
    }
    DrawCaption(item, r.x + m.CheckColumn, r, color, menu.ShowMnemonics());
  }
}

}  // namespace platform::sdl

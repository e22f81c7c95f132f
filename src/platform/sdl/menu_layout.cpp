/*
 * Lays out the menu bar and one drop-down as pixel rectangles from item visibility and measured
 * caption widths, then answers questions over those slot lists. LayoutBar places the top-level
 * items, and LayoutDrop takes one bar slot as its anchor and stacks that item's children beneath
 * it. HitSlot, StepSelectable and FindMnemonic each return an index into whatever slot list they
 * are given, or -1.
 */
#include "platform/sdl/menu_layout.h"

#include <algorithm>
#include <cctype>

namespace platform::sdl {

std::vector<MenuSlot> LayoutBar(TMenuItem& root, const MeasureText& measure, const MenuMetrics& m) {
  std::vector<MenuSlot> slots;
  int x = m.BarLeft;
  for (auto& item : root.Items()) {
    if (!item->Visible) continue;
    // A caption plus the pad on each side: a 40-pixel caption with the default pad of 11 gives a
    // slot 62 wide.
    const int w = measure(item->DisplayCaption()) + 2 * m.BarItemPad;
    slots.push_back({item.get(), {x, 0, x + w, m.BarHeight}});
    x += w;
  }
  return slots;
}

DropLayout LayoutDrop(const MenuSlot& anchor, const MeasureText& measure, const MenuMetrics& m,
                      int screenWidth) {
  int textWidth = 0;
  for (auto& item : anchor.Item->Items()) {
    if (item->Visible && !item->IsSeparator())
      textWidth = std::max(textWidth, measure(item->DisplayCaption()));
  }
  // With the defaults, a widest caption of 80 gives 30 + 80 + 36 = 146, which is below 170, so the
  // width is 170.
  const int width = std::max(m.MinDropWidth, m.CheckColumn + textWidth + m.TextRightPad);
  // Shifts the drop-down left so its right edge stays on screen, but never past 0. For example, an
  // anchor at 700 on an 800 screen with width 170 gives 630. A drop-down wider than the screen
  // starts at 0 and overhangs on the right.
  const int left = std::max(0, std::min(anchor.Rect.Left, screenWidth - width));

  DropLayout drop;
  // The first entry starts below the bar slot, the border and the top padding: with the defaults,
  // 26 + 1 + 4 = 31.
  int y = anchor.Rect.Bottom + m.DropBorder + m.DropPadY;
  for (auto& item : anchor.Item->Items()) {
    if (!item->Visible) continue;
    const int h = item->IsSeparator() ? m.SeparatorHeight : m.ItemHeight;
    drop.Slots.push_back(
        {item.get(), {left + m.DropBorder, y, left + width - m.DropBorder, y + h}});
    y += h;
  }
  // The frame starts at the bar slot's bottom edge, and it closes with padding and border after
  // the last entry.
  drop.Frame = {left, anchor.Rect.Bottom, left + width, y + m.DropPadY + m.DropBorder};
  return drop;
}

int HitSlot(const std::vector<MenuSlot>& slots, TPoint p) {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const TRect& r = slots[i].Rect;
    // Rectangles are half-open, and the first matching slot wins.
    if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom)
      return static_cast<int>(i);
  }
  return -1;
}

bool Selectable(const TMenuItem& item) {
  return item.Visible && item.Enabled && !item.IsSeparator();
}

int StepSelectable(const std::vector<MenuSlot>& slots, int from, int step) {
  const int n = static_cast<int>(slots.size());
  if (n == 0) return -1;
  // With no start, the first candidate is slot 0 when stepping forward, or slot n-1 when stepping
  // back.
  int i = from < 0 ? (step > 0 ? -1 : n) : from;
  for (int tries = 0; tries < n; ++tries) {
    // The double modulo keeps negative steps in range: i=0, step=-1, n=5 gives 4. After n tries
    // the walk reaches `from` itself, so a lone selectable start is returned unchanged.
    i = ((i + step) % n + n) % n;
    if (Selectable(*slots[i].Item)) return i;
  }
  return -1;
}

int FindMnemonic(const std::vector<MenuSlot>& slots, char c) {
  // Both sides are upper-cased, so the match ignores case.
  const char want = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const TMenuItem& item = *slots[i].Item;
    if (!Selectable(item)) continue;
    char key = item.Mnemonic();
    // A zero mnemonic means the caption has none, so the first shown character stands in for it.
    if (key == 0) {
      const std::string shown = item.DisplayCaption();
      if (!shown.empty())
        key = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
    }
    if (key == want) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace platform::sdl

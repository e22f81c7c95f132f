#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/menu.h"

namespace platform::sdl {

// Width in pixels of a caption in the menu font.
using MeasureText = std::function<int(std::string_view)>;

struct MenuMetrics {
  int BarHeight = 26;
  int BarLeft = 6;
  int BarItemPad = 11;  // each side of a top-level caption
  int DropBorder = 1;
  int DropPadY = 4;  // inside the border, above the first and below the last entry
  int ItemHeight = 26;
  int SeparatorHeight = 9;
  int CheckColumn = 30;  // left of the caption, where the check mark goes
  int TextRightPad = 36;
  int MinDropWidth = 170;
};

struct MenuSlot {
  TMenuItem* Item = nullptr;
  TRect Rect;
};

struct DropLayout {
  TRect Frame;
  std::vector<MenuSlot> Slots;
};

// The visible top-level items, left to right along the bar.
std::vector<MenuSlot> LayoutBar(TMenuItem& root, const MeasureText& measure, const MenuMetrics& m);

// The drop-down under a bar slot: visible sub-items stacked below it,
// kept inside the screen's width.
DropLayout LayoutDrop(const MenuSlot& anchor, const MeasureText& measure, const MenuMetrics& m,
                      int screenWidth);

// The slot under p, or -1.
int HitSlot(const std::vector<MenuSlot>& slots, TPoint p);

// Whether an entry can be highlighted and chosen.
bool Selectable(const TMenuItem& item);

// The next selectable slot from `from` in direction step (+1/-1), wrapping;
// from = -1 starts before the first (or after the last). -1 if none is.
int StepSelectable(const std::vector<MenuSlot>& slots, int from, int step);

// The first selectable slot answering to mnemonic c: the "&" letter, or the
// first letter of a caption that has none (as desktop menus do). -1 if none.
int FindMnemonic(const std::vector<MenuSlot>& slots, char c);

}  // namespace platform::sdl

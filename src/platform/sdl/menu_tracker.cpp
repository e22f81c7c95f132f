/*
 * Turns mouse and key input into MenuResult values while keeping the menu's state: the mode, the
 * hot bar item, the lit drop-down entry and whether the keyboard is driving. Bar() and Drop()
 * recompute the layout from the live TMainMenu on each call, so stored items are matched back to
 * slots by pointer through IndexOf. Close is the only way back to Idle and clears every field.
 * OpenDrop is the only way into Drop mode.
 */
#include "platform/sdl/menu_tracker.h"

#include <algorithm>

#include "platform/input.h"

namespace platform::sdl {
namespace {

int IndexOf(const std::vector<MenuSlot>& slots, const TMenuItem* item) {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].Item == item) return static_cast<int>(i);
  }
  return -1;
}

bool Inside(const TRect& r, TPoint p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

}  // namespace

MenuTracker::MenuTracker(TMainMenu& menu, MeasureText measure, MenuMetrics metrics)
    : menu_(&menu), measure_(std::move(measure)), metrics_(metrics) {}

std::vector<MenuSlot> MenuTracker::Bar() const {
  // A hidden bar yields no slots, so every handler that looks it up finds nothing.
  if (!menu_->BarVisible()) return {};
  return LayoutBar(menu_->Items, measure_, metrics_);
}

DropLayout MenuTracker::Drop() const {
  if (mode_ != Mode::Drop) return {};
  const auto bar = Bar();
  // If the open item is no longer laid out, no drop-down is reported.
  const int i = IndexOf(bar, barItem_);
  if (i < 0) return {};
  return LayoutDrop(bar[i], measure_, metrics_, screenWidth_);
}

MenuResult MenuTracker::Sync() {
  const auto bar = Bar();
  // Idle can still hold a hot-tracked bar item, and that case is checked too.
  if (mode_ == Mode::Idle && barItem_ == nullptr) return {};
  const int i = IndexOf(bar, barItem_);
  // If the bar item was hidden, removed or disabled, the whole menu closes. If only the lit entry
  // is gone, just its light goes out.
  if (i < 0 || !Selectable(*barItem_)) return Cancel();
  if (dropItem_ != nullptr && IndexOf(Drop().Slots, dropItem_) < 0) {
    dropItem_ = nullptr;
    return {.Redraw = true};
  }
  return {};
}

MenuResult MenuTracker::Cancel() {
  if (mode_ == Mode::Idle && barItem_ == nullptr) return {};
  return Close();
}

MenuResult MenuTracker::Close() {
  // The result is taken before the reset, so Uncovered reflects whether a drop-down was open.
  MenuResult r{.Consumed = true, .Redraw = true, .Uncovered = mode_ == Mode::Drop};
  mode_ = Mode::Idle;
  keyboard_ = false;
  barItem_ = nullptr;
  dropItem_ = nullptr;
  return r;
}

MenuResult MenuTracker::OpenDrop(TMenuItem* item, bool lightFirst, int step) {
  const bool wasOpen = mode_ == Mode::Drop;
  const bool changed = barItem_ != item;
  mode_ = Mode::Drop;
  barItem_ = item;
  dropItem_ = nullptr;
  // A keyboard open lights an end entry: the first when stepping +1, the last for -1 (Up). If no
  // entry is selectable, none is lit.
  if (lightFirst) {
    const auto slots = Drop().Slots;
    const int first = StepSelectable(slots, -1, step);
    if (first >= 0) dropItem_ = slots[first].Item;
  }
  // Switching from one open drop-down to another uncovers part of the window.
  return {.Consumed = true, .Redraw = true, .Uncovered = wasOpen && changed};
}

MenuResult MenuTracker::Choose(TMenuItem* item) {
  // Closes first, so the caller clicks the item with the menu already idle.
  MenuResult r = Close();
  r.Clicked = item;
  return r;
}

MenuResult MenuTracker::MouseMove(TPoint p) {
  const auto bar = Bar();
  const int b = HitSlot(bar, p);
  if (mode_ == Mode::Drop) {
    // Sliding onto another selectable bar item while a drop-down is open switches to that item's
    // drop-down, and it hides the underlines.
    if (b >= 0 && Selectable(*bar[b].Item) && bar[b].Item != barItem_) {
      MenuResult r = OpenDrop(bar[b].Item, false);
      keyboard_ = false;
      return r;
    }
    const auto slots = Drop().Slots;
    const int d = HitSlot(slots, p);
    // Off the entries the last lit one stays lit; separators and greyed
    // entries put the light out.
    if (d < 0) return {};
    // Landing on a separator or a greyed entry clears the light.
    TMenuItem* hot = Selectable(*slots[d].Item) ? slots[d].Item : nullptr;
    if (hot == dropItem_) return {};
    dropItem_ = hot;
    return {.Redraw = true};
  }
  // Hot-tracking of the bar while nothing is open.
  TMenuItem* hot = (b >= 0 && Selectable(*bar[b].Item)) ? bar[b].Item : nullptr;
  // In keyboard Bar mode, moving off the items keeps the keyboard's highlight. In Idle, it clears
  // the hover.
  if (mode_ == Mode::Bar && hot == nullptr) return {};
  if (hot == barItem_) return {};
  barItem_ = hot;
  return {.Redraw = true};
}

MenuResult MenuTracker::MouseDown(TPoint p) {
  const auto bar = Bar();
  if (bar.empty()) return {};
  const int b = HitSlot(bar, p);
  if (b >= 0) {
    // Clicking the bar item whose drop-down is open closes it.
    if (mode_ == Mode::Drop && bar[b].Item == barItem_) return Close();
    if (!Selectable(*bar[b].Item)) return {.Consumed = true};
    MenuResult r = OpenDrop(bar[b].Item, false);
    keyboard_ = false;
    return r;
  }
  // A press inside the drop-down is held, and the release chooses (MouseUp).
  if (mode_ == Mode::Drop && Inside(Drop().Frame, p)) return {.Consumed = true};
  // Closing marks the click as consumed, so a click outside an open menu does not reach the game.
  if (Active()) return Close();
  return {.Consumed = p.Y >= 0 && p.Y < metrics_.BarHeight};
}

MenuResult MenuTracker::MouseUp(TPoint p) {
  if (mode_ != Mode::Drop) return {};
  const auto slots = Drop().Slots;
  const int d = HitSlot(slots, p);
  // The choice is made on release, so pressing on the bar and releasing over an entry chooses it.
  if (d >= 0 && Selectable(*slots[d].Item)) return Choose(slots[d].Item);
  return {.Consumed = Inside(Drop().Frame, p)};
}

MenuResult MenuTracker::KeyDown(int key) {
  if (!Active()) return {};
  const auto bar = Bar();
  const int b = IndexOf(bar, barItem_);
  // If the hot bar item has vanished, the menu closes.
  if (b < 0) return Close();
  keyboard_ = true;
  switch (key) {
    case vk::Left:
    case vk::Right: {
      const int next = StepSelectable(bar, b, key == vk::Left ? -1 : 1);
      // When the current item is the only selectable one, the wrap brings the step back to it.
      if (next < 0 || bar[next].Item == barItem_) return {.Consumed = true};
      if (mode_ == Mode::Drop) return OpenDrop(bar[next].Item, true);
      barItem_ = bar[next].Item;
      return {.Consumed = true, .Redraw = true};
    }
    case vk::Up:
    case vk::Down: {
      const int step = key == vk::Up ? -1 : 1;
      // Up opens the drop-down with its last entry lit, and Down with its first.
      if (mode_ == Mode::Bar) return OpenDrop(barItem_, true, step);
      const auto slots = Drop().Slots;
      // With nothing lit, IndexOf gives -1, so the step starts from an end.
      const int next = StepSelectable(slots, IndexOf(slots, dropItem_), step);
      if (next < 0 || slots[next].Item == dropItem_) return {.Consumed = true};
      dropItem_ = slots[next].Item;
      return {.Consumed = true, .Redraw = true};
    }
    case vk::Enter:
      if (mode_ == Mode::Bar) return OpenDrop(barItem_, true);
      if (dropItem_ != nullptr) return Choose(dropItem_);
      return {.Consumed = true};
    case vk::Escape:  // one level up
      if (mode_ == Mode::Drop) {
        mode_ = Mode::Bar;
        dropItem_ = nullptr;
        return {.Consumed = true, .Redraw = true, .Uncovered = true};
      }
      return Close();
    default:
      // In menu mode, every other key is swallowed.
      return {.Consumed = true};
  }
}

MenuResult MenuTracker::Mnemonic(char c) {
  if (c == 0) return {};
  // An entry's letter chooses it directly. A letter that matches no entry falls through to the bar
  // and can switch to another drop-down.
  if (mode_ == Mode::Drop) {
    const auto slots = Drop().Slots;
    const int d = FindMnemonic(slots, c);
    if (d >= 0) return Choose(slots[d].Item);
  }
  const auto bar = Bar();
  const int b = FindMnemonic(bar, c);
  // Unmatched letters are consumed only in menu mode, so from Idle they pass on.
  if (b < 0) return {.Consumed = Active()};
  MenuResult r = OpenDrop(bar[b].Item, true);
  keyboard_ = true;
  return r;
}

MenuResult MenuTracker::ToggleKeyboard() {
  if (Active()) return Close();
  const auto bar = Bar();
  const int first = StepSelectable(bar, -1, 1);
  if (first < 0) return {};
  mode_ = Mode::Bar;
  keyboard_ = true;
  barItem_ = bar[first].Item;
  return {.Consumed = true, .Redraw = true};
}

}  // namespace platform::sdl

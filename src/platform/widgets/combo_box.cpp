/*
 * Implements the combo box: keys, text and mouse edit a UTF-8 line held in text_ with caret and
 * anchor byte offsets, the range between them being the selection, while a dropped list highlights
 * itemIndex_. Typing, deleting and pasting go through Replace, which puts both offsets after the
 * new text and reports OnChange; picking an item replaces the whole text. Paint measures text
 * prefixes through the TextPainter to scroll the caret into view and place the selection, and
 * PosAt inverts that measure for clicks. PaintList runs after everything else, as the list
 * overlaps other widgets.
 */
#include "platform/widgets/combo_box.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/key_codes.h"
#include "platform/widgets/paint.h"

namespace platform::widgets {
namespace {

constexpr int kButtonWidth = 16;

// Continuation bytes have the form 10xxxxxx; every other byte starts a character, which is what
// CharCount counts.
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t CharCount(std::string_view s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return !Continuation(c); }));
}

// The bytes of the first `chars` characters of `s`.
std::size_t PrefixBytes(std::string_view s, std::size_t chars) {
  // Each step passes one lead byte and its continuation bytes; e.g. "aé" (61 C3 A9) with chars 2
  // gives 3, and a count beyond the text stops at s.size().
  std::size_t end = 0;
  for (; end < s.size() && chars > 0; --chars) {
    ++end;
    while (end < s.size() && Continuation(s[end])) ++end;
  }
  return end;
}

}  // namespace

// Backs up one byte, then past continuation bytes to their lead; e.g. in 61 C3 A9 from 3 it lands
// on 1.
std::size_t PrevChar(const std::string& s, std::size_t pos) {
  if (pos == 0) return 0;
  --pos;
  while (pos > 0 && Continuation(s[pos])) --pos;
  return pos;
}

// From 1 in 61 C3 A9 it skips A9 and returns 3; at or past the end it returns s.size().
std::size_t NextChar(const std::string& s, std::size_t pos) {
  if (pos >= s.size()) return s.size();
  ++pos;
  while (pos < s.size() && Continuation(s[pos])) ++pos;
  return pos;
}

void TComboBox::SetText(const std::string& text) {
  text_ = text;
  // The old offsets may not lie on a character boundary of the new text, or even inside it, so
  // they are reset.
  caret_ = anchor_ = 0;
  scroll_ = 0;
}

void TComboBox::SelectAll() {
  anchor_ = 0;
  caret_ = text_.size();
}

void TComboBox::SetDroppedDown(bool dropped) {
  if (dropped == dropped_) return;
  dropped_ = dropped;
  // Opening highlights the item equal to the text, or none; closing clears the highlight.
  itemIndex_ = dropped ? IndexOfText() : -1;
}

void TComboBox::Replace(std::string_view with) {
  const std::size_t start = SelStart();
  text_.replace(start, SelLength(), with);
  // E.g. replacing the selected "bc" in "abcd" (start 1) with "x" gives "axd" with the caret at 2.
  caret_ = anchor_ = start + with.size();
  if (OnChange) OnChange();
}

void TComboBox::MoveCaret(std::size_t pos, bool extend) {
  caret_ = pos;
  // Without extend the anchor follows and the selection collapses; with it the anchor stays where
  // the selection began.
  if (!extend) anchor_ = pos;
}

void TComboBox::PickItem(int index) {
  // An index out of range is ignored, so Down on the last item changes nothing.
  if (index < 0 || index >= static_cast<int>(Items.size())) return;
  itemIndex_ = index;
  text_ = Items[static_cast<std::size_t>(index)];
  SelectAll();
  if (OnChange) OnChange();
}

int TComboBox::IndexOfText() const {
  const auto it = std::find(Items.begin(), Items.end(), text_);
  return it != Items.end() ? static_cast<int>(it - Items.begin()) : -1;
}

bool TComboBox::KeyDown(int key, TShiftState shift, Backend& system) {
  if (!Enabled) return false;
  // List keys are tried first, then caret and text keys; letters reach ShortcutKey only with Ctrl
  // and without Alt, else the key is reported unused.
  if (ListKey(key, shift) || EditKey(key, shift, system)) return true;
  return shift.Ctrl && !shift.Alt && ShortcutKey(key, system);
}

bool TComboBox::ListKey(int key, TShiftState shift) {
  if (key == vk::F4 || ((key == vk::Down || key == vk::Up) && shift.Alt)) {
    SetDroppedDown(!dropped_);
    return true;
  }
  if (dropped_ && (key == vk::Escape || key == vk::Enter)) {
    SetDroppedDown(false);
    return true;
  }
  if (key != vk::Up && key != vk::Down) return false;
  // Up and Down step through the items, open or not, as the box's text.
  const int index = itemIndex_ >= 0 ? itemIndex_ : IndexOfText();
  // The start is the highlighted row, else the item equal to the text; text matching no item gives
  // -1, so Down picks item 0 and Up does nothing. The key counts as used either way.
  if (key == vk::Down) {
    PickItem(index + 1);
  } else if (index > 0) {
    PickItem(index - 1);
  }
  return true;
}

bool TComboBox::EditKey(int key, TShiftState shift, Backend& system) {
  const bool hasSel = SelLength() > 0;
  switch (key) {
    case vk::Left:
      if (hasSel && !shift.Shift) {
        MoveCaret(SelStart(), false);
      } else {
        MoveCaret(PrevChar(text_, caret_), shift.Shift);
      }
      return true;
    case vk::Right:
      if (hasSel && !shift.Shift) {
        MoveCaret(SelStart() + SelLength(), false);
      } else {
        MoveCaret(NextChar(text_, caret_), shift.Shift);
      }
      return true;
    case vk::Home:
      MoveCaret(0, shift.Shift);
      return true;
    case vk::End:
      MoveCaret(text_.size(), shift.Shift);
      return true;
    case vk::Backspace:
      // Without a selection the anchor moves one character back, so the removal covers exactly
      // that character; at offset 0 nothing is selected and nothing changes.
      if (!hasSel) anchor_ = PrevChar(text_, caret_);
      if (SelLength() > 0) Replace("");
      return true;
    case vk::Delete:
      // Shift+Delete copies the selection before removing it; without a selection Delete removes
      // the character after the caret.
      if (shift.Shift && hasSel) system.SetClipboardText(SelText());
      if (!hasSel) anchor_ = NextChar(text_, caret_);
      if (SelLength() > 0) Replace("");
      return true;
    case vk::Insert:
      // Shift+Insert pastes through TextInput, so pasted text is cut at its line break and at
      // MaxLength.
      if (shift.Ctrl && hasSel) system.SetClipboardText(SelText());
      if (shift.Shift) TextInput(system.GetClipboardText());
      return true;
    default:
      return false;
  }
}

// Keys are compared with capital letter codes; with nothing selected Ctrl+C and Ctrl+X do nothing
// but still count as used.
bool TComboBox::ShortcutKey(int key, Backend& system) {
  const bool hasSel = SelLength() > 0;
  switch (key) {
    case 'A':
      SelectAll();
      return true;
    case 'C':
      if (hasSel) system.SetClipboardText(SelText());
      return true;
    case 'X':
      if (hasSel) {
        system.SetClipboardText(SelText());
        Replace("");
      }
      return true;
    case 'V':
      TextInput(system.GetClipboardText());
      return true;
    default:
      return false;
  }
}

void TComboBox::TextInput(std::string_view utf8) {
  if (!Enabled) return;
  // One line only: a pasted text ends at its first line break.
  const std::size_t cut = utf8.find_first_of("\r\n");
  if (cut != std::string_view::npos) utf8 = utf8.substr(0, cut);
  bool bounded = false;
  if (MaxLength > 0) {
    // kept counts the characters that survive the replacement; e.g. MaxLength 10 with 8
    // characters, 2 of them selected: kept 6, room 4, so pasting "abcdef" inserts "abcd" and then
    // OnMaxLength is told.
    const std::size_t kept = CharCount(text_) - CharCount(SelText());
    const std::size_t room = MaxLength > kept ? MaxLength - kept : 0;
    const std::size_t take = PrefixBytes(utf8, room);
    bounded = take < utf8.size();
    utf8 = utf8.substr(0, take);
  }
  // An empty insert still deletes a selection; with neither, nothing happens and OnChange is not
  // fired.
  if (!utf8.empty() || SelLength() > 0) Replace(utf8);
  if (bounded && OnMaxLength) OnMaxLength();
}

TRect TComboBox::ButtonRect() const {
  // The button sits inside the 2-pixel edge at the right; e.g. Bounds.Right 200 gives Left 182 and
  // Right 198.
  return {Bounds.Right - 2 - kButtonWidth, Bounds.Top + 2, Bounds.Right - 2, Bounds.Bottom - 2};
}

TRect TComboBox::TextRect() const {
  return {Bounds.Left + 4, Bounds.Top + 3, ButtonRect().Left - 1, Bounds.Bottom - 3};
}

TRect TComboBox::ListRect() const {
  // An empty list still gets one row; the 2 extra pixels are the frame lines above and below the
  // rows.
  const int rows = std::max<int>(1, static_cast<int>(Items.size()));
  return {Bounds.Left, Bounds.Bottom, Bounds.Right, Bounds.Bottom + rows * ItemHeight + 2};
}

int TComboBox::TextWidth(std::size_t bytes, TextPainter& painter) const {
  // An empty prefix is 0 without asking the painter; other prefixes must end on a character
  // boundary.
  return bytes == 0 ? 0 : painter.TextExtent(std::string_view(text_).substr(0, bytes), Font).Width;
}

std::size_t TComboBox::PosAt(int x, TextPainter& painter) const {
  // The pointer's x in text coordinates, with the scrolled-off pixels added back.
  const int target = x - TextRect().Left + scroll_;
  if (target <= 0 || text_.empty()) return 0;
  std::vector<std::size_t> stops{0};
  for (std::size_t p = NextChar(text_, 0); p <= text_.size(); p = NextChar(text_, p)) {
    stops.push_back(p);
    if (p == text_.size()) break;
  }
  // A longer prefix is never narrower, so the last stop not right of the
  // pointer is found by halving: measuring every prefix took seconds for
  // a long name.
  std::size_t lo = 0;
  std::size_t hi = stops.size();
  int loWidth = 0;
  // Kept true throughout: stops[lo] is no wider than target, and stops[hi] is wider or one past
  // the last stop.
  while (hi - lo > 1) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const int w = TextWidth(stops[mid], painter);
    if (w <= target) {
      lo = mid;
      loWidth = w;
    } else {
      hi = mid;
    }
  }
  // Pointer beyond the end of the text: the caret goes to the end.
  if (hi == stops.size()) return stops[lo];
  const int hiWidth = TextWidth(stops[hi], painter);
  // The nearer of the two surrounding stops wins, a tie going left; e.g. target 10 between widths
  // 7 and 12 picks the right one (2 < 3).
  return hiWidth - target < target - loWidth ? stops[hi] : stops[lo];
}

bool TComboBox::MouseDown(int x, int y, bool doubleClick, TShiftState shift, TextPainter& painter) {
  if (dropped_) {
    // A click anywhere while the list is down first closes it.
    const TRect list = ListRect();
    if (Contains(list, x, y)) {
      // Rows begin one pixel below list.Top, as PaintList draws them.
      const int row = (y - list.Top - 1) / ItemHeight;
      if (row >= 0 && row < static_cast<int>(Items.size())) PickItem(row);
    }
    SetDroppedDown(false);
    return true;
  }
  if (!Contains(Bounds, x, y)) return false;
  // A disabled box still takes clicks inside it, so they go nowhere else.
  if (!Enabled) return true;
  if (Contains(ButtonRect(), x, y)) {
    SetDroppedDown(true);
    return true;
  }
  if (doubleClick) {
    if (OnDblClick) OnDblClick();
    return true;
  }
  // dragging_ lets MouseMove keep moving the caret until MouseUp; Shift extends the selection from
  // the anchor.
  MoveCaret(PosAt(x, painter), shift.Shift);
  dragging_ = true;
  return true;
}

void TComboBox::MouseMove(int x, int y, TextPainter& painter) {
  if (dropped_) {
    const TRect list = ListRect();
    if (Contains(list, x, y)) {
      const int row = (y - list.Top - 1) / ItemHeight;
      // Hovering only moves the highlight; the text changes when a row is clicked.
      if (row >= 0 && row < static_cast<int>(Items.size())) itemIndex_ = row;
    }
    return;
  }
  // Only the caret follows the drag, so the anchor set by MouseDown keeps the other end of the
  // selection.
  if (dragging_) caret_ = PosAt(x, painter);
}

void TComboBox::MouseUp() { dragging_ = false; }

void TComboBox::Paint(TBitmap& target, TextPainter& painter) {
  TCanvas canvas(target);
  SunkenEdge(target, Bounds);
  canvas.FillRect({Bounds.Left + 2, Bounds.Top + 2, Bounds.Right - 2, Bounds.Bottom - 2},
                  Enabled ? colors::White : colors::DarkFace);

  const TRect button = ButtonRect();
  canvas.FillRect(button, colors::BtnFace);
  if (dropped_) {
    Frame(target, button, colors::BtnShadow, colors::BtnShadow);
  } else {
    RaisedEdge(target, button);
  }
  // The arrow is four rows of 7, 5, 3 and 1 pixels centred on the button, moved one pixel right
  // and down while the list is open.
  const int push = dropped_ ? 1 : 0;
  const int ax = button.Left + (button.Width() - 7) / 2 + push;
  const int ay = button.Top + (button.Height() - 4) / 2 + push;
  for (int i = 0; i < 4; ++i)
    canvas.FillRect({ax + i, ay + i, ax + 7 - i, ay + i + 1},
                    Enabled ? colors::Black : colors::BtnShadow);

  const TRect area = TextRect();
  // One pixel less than the area leaves room for the caret after the last character.
  const int visible = area.Width() - 1;
  const int full = TextWidth(text_.size(), painter);
  const int caretX = TextWidth(caret_, painter);
  // Scroll just far enough to show the caret, then clamp so no blank space shows at the right;
  // e.g. visible 100, caret at 150 and full width 150 give scroll 50.
  if (caretX - scroll_ > visible) scroll_ = caretX - visible;
  if (caretX < scroll_) scroll_ = caretX;
  scroll_ = std::max(0, std::min(scroll_, full - visible));

  const int lineHeight = painter.TextExtent("", Font).Height;
  const int tx = area.Left - scroll_;
  const int ty = area.Top + (area.Height() - lineHeight) / 2;
  const bool showSel = Focused && Enabled && SelLength() > 0;
  if (!showSel) {
    DrawTextClipped(painter, target, area, tx, ty, text_, Font,
                    Enabled ? colors::Black : colors::DarkFaceText);
  } else {
    // The highlight is clipped to the area; the text is drawn three times, each clipped to one
    // region, so glyphs beside the selection are black and those inside it take the highlight text
    // colour.
    const int x0 = std::max(area.Left, tx + TextWidth(SelStart(), painter));
    const int x1 = std::min(area.Right, tx + TextWidth(SelStart() + SelLength(), painter));
    const TRect sel{x0, ty, x1, ty + lineHeight};
    canvas.FillRect(sel, colors::Highlight);
    DrawTextClipped(painter, target, {area.Left, area.Top, x0, area.Bottom}, tx, ty, text_, Font,
                    colors::Black);
    DrawTextClipped(painter, target, {x1, area.Top, area.Right, area.Bottom}, tx, ty, text_, Font,
                    colors::Black);
    DrawTextClipped(painter, target, sel, tx, ty, text_, Font, colors::HighlightText);
  }
  if (Focused && Enabled) {
    const int cx = tx + caretX;
    if (cx >= area.Left && cx < area.Right)
      canvas.FillRect({cx, ty, cx + 1, ty + lineHeight}, colors::Black);
  }
}

void TComboBox::PaintList(TBitmap& target, TextPainter& painter) const {
  if (!dropped_) return;
  TCanvas canvas(target);
  const TRect list = ListRect();
  // In the game's colours: yellow names on black, the picked one on the dark face.
  canvas.FillRect(list, colors::Black);
  Frame(target, list, colors::BtnShadow, colors::BtnShadow);
  const int lineHeight = painter.TextExtent("", Font).Height;
  for (std::size_t i = 0; i < Items.size(); ++i) {
    // Row i starts one pixel below the frame's top line, the same arithmetic MouseDown and
    // MouseMove invert.
    const int top = list.Top + 1 + static_cast<int>(i) * ItemHeight;
    const TRect row{list.Left + 1, top, list.Right - 1, top + ItemHeight};
    const bool hot = static_cast<int>(i) == itemIndex_;
    if (hot) canvas.FillRect(row, colors::DarkFace);
    DrawTextClipped(painter, target, row, row.Left + 2, top + (ItemHeight - lineHeight) / 2,
                    Items[i], Font, colors::Yellow);
  }
}

}  // namespace platform::widgets

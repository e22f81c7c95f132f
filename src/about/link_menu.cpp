/*
 * Places, hit-tests and paints the hyperlink's one-entry pop-up menu. Popup fixes Frame inside the
 * given area and clears the highlight. Contains and OnEntry test points against Frame and against
 * the entry strip that EntryOf derives from it, and both are false while the menu is hidden. Paint
 * draws a stepped shadow, then the filled, double-framed box, then the caption with its first
 * letter underlined.
 */
#include "about/link_menu.h"

#include <algorithm>

#include "platform/menu_style.h"
#include "platform/widgets/paint.h"

namespace about {
namespace {

using platform::RGB;
using platform::TColor;

// The main menu's colours.
constexpr TColor kFrameOuter = platform::menu_style::FrameOuter;
constexpr TColor kFrameInner = platform::menu_style::FrameInner;
constexpr TColor kText = platform::menu_style::Text;
constexpr TColor kLit = platform::menu_style::Lit;
constexpr TColor kLitText = platform::menu_style::LitText;
constexpr TColor kDrop = platform::menu_style::Drop;

// The entry sits inside the one-pixel frame, kPadY below its top and kItemHeight tall: for a frame
// whose top is 100 it spans rows 105 to 131.
platform::TRect EntryOf(const platform::TRect& frame) {
  return {frame.Left + 1, frame.Top + 1 + TLinkMenu::kPadY, frame.Right - 1,
          frame.Top + 1 + TLinkMenu::kPadY + TLinkMenu::kItemHeight};
}

// Darkens what lies under the menu's shadow.
void Shade(platform::TBitmap& target, const platform::TRect& r, int percent) {
  // Clipped to the bitmap, so shadow strips past its edges are skipped. Each channel is scaled by
  // percent/100, so 200 at 82 percent becomes 164.
  for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, target.Height()); ++y) {
    for (int x = std::max(r.Left, 0); x < std::min(r.Right, target.Width()); ++x) {
      const TColor c = target.Pixel(x, y);
      auto dim = [&](int shift) { return static_cast<int>((c >> shift) & 0xFF) * percent / 100; };
      target.SetPixel(x, y, RGB(dim(16), dim(8), dim(0)));
    }
  }
}

}  // namespace

void TLinkMenu::Popup(int x, int y, platform::TSize area) {
  // Two frame pixels plus the padding above and below the single entry: 36 pixels.
  const int height = 2 + 2 * kPadY + kItemHeight;
  // Where it does not fit below and right of the pointer it opens above or
  // left of it, as desktop menus do, rather than cover what was clicked.
  const int left = std::clamp(x + kMinWidth <= area.Width ? x : x - kMinWidth, 0,
                              std::max(0, area.Width - kMinWidth));
  // With an area 480 tall and y at 460, 496 does not fit, so top becomes 424. The clamp keeps the
  // menu in the area, or at 0 when the area is smaller than the menu.
  const int top =
      std::clamp(y + height <= area.Height ? y : y - height, 0, std::max(0, area.Height - height));
  Frame = {left, top, left + kMinWidth, top + height};
  Visible = true;
  // A fresh popup shows no lit entry until Track finds the pointer on it.
  Lit = false;
}

bool TLinkMenu::Contains(int x, int y) const {
  return Visible && platform::widgets::Contains(Frame, x, y);
}

bool TLinkMenu::OnEntry(int x, int y) const {
  return Visible && platform::widgets::Contains(EntryOf(Frame), x, y);
}

void TLinkMenu::Paint(platform::TBitmap& target, platform::TextPainter& painter) const {
  if (!Visible) return;
  // A soft shadow lifts the menu off the picture, as the drop-downs have.
  for (int i = 1; i <= 4; ++i) {
    // The strips grow with i and overlap, so the pixels next to the menu are darkened by all four
    // passes (76, 82, 88, 94 percent) and the outermost by one only, which gives a fading edge.
    Shade(target, {Frame.Right, Frame.Top + i, Frame.Right + i, Frame.Bottom + i}, 70 + i * 6);
    Shade(target, {Frame.Left + i, Frame.Bottom, Frame.Right, Frame.Bottom + i}, 70 + i * 6);
  }
  platform::TCanvas canvas(target);
  // Fill first, then the outer and inner one-pixel frames, so the frames lie over the fill.
  canvas.FillRect(Frame, kDrop);
  platform::widgets::Frame(target, Frame, kFrameOuter, kFrameOuter);
  platform::widgets::Frame(target,
                           {Frame.Left + 1, Frame.Top + 1, Frame.Right - 1, Frame.Bottom - 1},
                           kFrameInner, kFrameInner);
  const platform::TRect entry = EntryOf(Frame);
  // The highlight is inset 2 pixels at the sides and 1 at the top and bottom of the entry.
  if (Lit)
    canvas.FillRect({entry.Left + 2, entry.Top + 1, entry.Right - 2, entry.Bottom - 1}, kLit);
  const TColor color = Lit ? kLitText : kText;
  // "Copy" with its mnemonic, the C, underlined.
  const platform::TFontSpec plain{kFontPixels, false, false};
  const platform::TFontSpec underlined{kFontPixels, false, true};
  const int lineHeight = painter.TextExtent("Copy", plain).Height;
  const int x = entry.Left + kCheckColumn - 1;
  // A plain line's height centres the caption vertically in the entry.
  const int y = entry.Top + (entry.Height() - lineHeight) / 2;
  painter.DrawText(target, x, y, "C", underlined, color);
  // The caption is drawn in two runs, the second starting after the plain width of "C", so the
  // underline covers only the first letter.
  painter.DrawText(target, x + painter.TextExtent("C", plain).Width, y, "opy", plain, color);
}

}  // namespace about

#pragma once

#include <string_view>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/text_painter.h"

namespace platform::widgets {

// The classic desktop colours the dialog controls are drawn in.
namespace colors {
constexpr TColor Black = RGB(0, 0, 0);
constexpr TColor White = RGB(255, 255, 255);
constexpr TColor Yellow = RGB(255, 255, 0);
constexpr TColor BtnFace = RGB(192, 192, 192);
constexpr TColor BtnShadow = RGB(128, 128, 128);
constexpr TColor Silver = RGB(192, 192, 192);
constexpr TColor Gray = RGB(128, 128, 128);
constexpr TColor Highlight = RGB(0, 0, 128);
constexpr TColor HighlightText = RGB(255, 255, 255);
constexpr TColor GrayText = RGB(128, 128, 128);
// The face of fixed cells and disabled fields in the game's black dialogs, and the text on
// it: the game's yellow and the light grey both read on it at better than 4.5:1.
constexpr TColor DarkFace = RGB(96, 96, 96);
constexpr TColor DarkFaceText = RGB(232, 232, 232);
}  // namespace colors

// The start of `utf8` that can show in `pixels` from where it is drawn:
// each character that shows moves the pen a pixel or more and a mark on the
// one before moves it by none, so twice as many characters as pixels, and a
// few marks on the last one, hold all of it. Whole UTF-8 sequences only.
std::string_view ShowableText(std::string_view utf8, int pixels);

// Text clipped to `clip` (and to the bitmap), anti-aliased over what is
// already there; only the part that can reach the clip is laid out.
void DrawTextClipped(TextPainter& painter, TBitmap& target, const TRect& clip, int x, int y,
                     std::string_view utf8, const TFontSpec& font, TColor color);

// One-pixel lines along the rectangle's edges: `topLeft` on the top and
// left, `bottomRight` on the bottom and right.
void Frame(TBitmap& target, const TRect& r, TColor topLeft, TColor bottomRight);

// The two-pixel sunken border of an edit field, inside r.
void SunkenEdge(TBitmap& target, const TRect& r);
// The two-pixel raised border of a push button, inside r.
void RaisedEdge(TBitmap& target, const TRect& r);

bool Contains(const TRect& r, int x, int y);

}  // namespace platform::widgets

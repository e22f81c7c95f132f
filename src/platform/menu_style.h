#pragma once

#include "platform/bitmap.h"

// The menus' look, shared by the main menu and the About box's pop-up: black,
// green lettering, and the banners' thin grey and green frame. Highlighted
// text stays above 4.5:1 contrast against its fill (6.0:1 and 7.5:1).
namespace platform::menu_style {

constexpr TColor Bar = RGB(0, 0, 0);
constexpr TColor FrameOuter = RGB(170, 172, 170);
constexpr TColor FrameInner = RGB(12, 110, 26);
constexpr TColor Text = RGB(40, 230, 60);
constexpr TColor Hover = RGB(6, 60, 10);
constexpr TColor Lit = RGB(12, 110, 26);
constexpr TColor LitText = RGB(230, 255, 220);
constexpr TColor Drop = RGB(0, 0, 0);
constexpr TColor Separator = RGB(12, 110, 26);
constexpr TColor Greyed = RGB(70, 110, 74);

}  // namespace platform::menu_style

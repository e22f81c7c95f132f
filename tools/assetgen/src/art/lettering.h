#pragma once
#include <string>
#include <vector>

#include "core/color.h"
#include "core/layer.h"

// The game's one lettering: square block letters built from whole units of pixels, so they
// stay even however the picture is stretched on screen, lit by a 1-px highlight and a 1-px
// shadow.
namespace lettering {

// Letters are 7 units from cap top to baseline, with 2 more below for descenders; the panel
// digits are 5 units tall.
constexpr int kCapUnits = 7, kDigitUnits = 5;

// Ink of a text on a grid of ux x uy pixels per unit, top of the capitals at row 0.
struct Ink {
  int w = 0, h = 0;
  int capH = 0;  // rows from the cap top to the baseline
  std::vector<bool> on;
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[y * w + x]; }
};
Ink text(const std::string& s, int ux, int uy);
Ink digit(int d, int ux, int uy);
// Every stem widened by extra columns to the right: the banners' bold weight. Rows are left
// alone, so row-aligned strokes stay aligned.
Ink embolden(const Ink& ink, int extra);

struct Style {
  Col top, bottom;  // gradient from cap top to baseline
  Col highlight, shadow;
  bool outline;  // the banners' display style: a dark ring round every stroke
};
const Style& panelStyle();
const Style& bannerStyle();

// Paints ink with its top-left at (x0, y0); the shadow and outline reach one pixel further.
void paint(Layer& dst, const Ink& ink, int x0, int y0, const Style& style);

}  // namespace lettering

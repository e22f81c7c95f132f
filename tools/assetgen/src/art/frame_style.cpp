/*
 * Paints the shared frame and captions on float layers. paintFrame asks bevelColour about each
 * pixel and writes only the border rings, leaving the opening as it was. fitText picks a box that
 * keeps the text's proportions, and paintText fills that box with area-weighted mask coverage.
 */
#include "art/frame_style.h"

#include <algorithm>
#include <cmath>

namespace {

// False inside the frame's opening.
bool bevelColour(int x, int y, int w, int h, int width, Col& out) {
  // d is the pixel's ring index counted from the outside; rings 0 to width-1 form the border.
  const int d = std::min({x, y, w - 1 - x, h - 1 - y});
  if (d >= width) return false;
  // Raised outer edge, flat middle, sunken inner edge: light from the top-left.
  const bool nearTopLeft = (y == d && x < w - 1 - d) || (x == d && y < h - 1 - d);
  // When width is 2, ring 1 is also width-1, so the sunken inner edge takes it and there is no
  // flat middle.
  if (d == 0)
    out = nearTopLeft ? rgb(232, 232, 234) : rgb(58, 58, 60);
  else if (d == width - 1)
    out = nearTopLeft ? rgb(64, 64, 66) : rgb(214, 214, 216);
  else
    out = d == 1 ? rgb(178, 178, 180) : rgb(150, 150, 152);
  return true;
}

}  // namespace

void paintFrame(Layer& dst, int x0, int y0, int w, int h, int width) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Col c;
      if (bevelColour(x, y, w, h, width, c)) dst.at(x0 + x, y0 + y) = opaque(c);
    }
}

void paintText(Layer& dst, const Mask& m, double x0, double y0, double x1, double y1, Col top,
               Col bottom) {
  const double sx = m.w / (x1 - x0), sy = m.h / (y1 - y0);
  // The loops cover only the box's pixels that lie inside the layer.
  for (int y = std::max(0, static_cast<int>(std::floor(y0)));
       y < std::min(dst.h, static_cast<int>(std::ceil(y1))); ++y)
    for (int x = std::max(0, static_cast<int>(std::floor(x0)));
         x < std::min(dst.w, static_cast<int>(std::ceil(x1))); ++x) {
      const double a = m.area((x - x0) * sx, (y - y0) * sy, (x + 1 - x0) * sx, (y + 1 - y0) * sy);
      if (a <= 0) continue;
      // The gradient position is clamped because partly covered edge rows have centres outside the
      // box.
      const Col c = mix(top, bottom, std::clamp((y + 0.5 - y0) / (y1 - y0), 0.0, 1.0));
      dst.at(x, y) = over({c * a, a}, dst.at(x, y));
    }
}

Box fitText(const Mask& m, Box room, double showScaleX, double showScaleY) {
  // Size on screen that keeps the glyphs' own proportions, as large as the room allows.
  const double aspect = static_cast<double>(m.w) / m.h;
  const double roomW = room.x1 - room.x0, roomH = room.y1 - room.y0;
  double shownH = roomH * showScaleY;
  // For example, with the OK button's room of 29 x 14 at scale 1 and a mask twice as wide as tall,
  // shownH stays 14 and the box is (30.5, 8)-(58.5, 22).
  if (shownH * aspect / showScaleX > roomW) shownH = roomW * showScaleX / aspect;
  const double w = shownH * aspect / showScaleX, h = shownH / showScaleY;
  const double cx = (room.x0 + room.x1) / 2, cy = (room.y0 + room.y1) / 2;
  return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

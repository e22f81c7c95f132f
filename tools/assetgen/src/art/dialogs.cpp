/*
 * Builds two dialog pictures by painting a black, opaque float layer and a bevelled frame, then
 * converting the result with putOpaque.
 */
#include "art/art.h"
#include "art/frame_style.h"
#include "core/font.h"

// The results picture is only a 7 px frame around black.
Indexed makeResultsPicture(const Palette& pal) {
  const int w = 260, h = 352;
  Layer l(w, h);
  for (Rgba& p : l.px) p = opaque({});
  paintFrame(l, 0, 0, w, h, 7);
  Indexed out(w, h, pal);
  putOpaque(out, 0, 0, l, pal, Pick::Any, false);
  return out;
}

Indexed makeOkButton(const Palette& pal) {
  const int w = 89, h = 30;
  Layer l(w, h);
  for (Rgba& p : l.px) p = opaque({});
  paintFrame(l, 0, 0, w, h, 3);
  // The fitted box is then filled by paintText with a light-to-dark green gradient.
  const Mask m = renderText(fonts::kSansBold, "Ok", 96);
  const Box b = fitText(m, {30, 8, 59, 22}, 1, 1);
  paintText(l, m, b.x0, b.y0, b.x1, b.y1, rgb(150, 255, 140), rgb(0, 205, 20));
  Indexed out(w, h, pal);
  putOpaque(out, 0, 0, l, pal, Pick::Any, false);
  return out;
}

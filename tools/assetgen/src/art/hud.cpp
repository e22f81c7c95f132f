#include <cmath>
#include <string>

#include "art/art.h"
#include "art/lettering.h"
#include "assets/atlas.h"

namespace {

// A thin two-tone frame: a grey outer line round a dark green inner one.
void paintThinFrame(Layer& l) {
  for (int y = 0; y < l.h; ++y)
    for (int x = 0; x < l.w; ++x) {
      const int d = std::min({x, y, l.w - 1 - x, l.h - 1 - y});
      if (d == 0) l.at(x, y) = opaque(rgb(170, 172, 170));
      if (d == 1) l.at(x, y) = opaque(rgb(12, 110, 26));
    }
}

void commit(Indexed& atlas, const Palette& pal, const Layer& l, int x0, int y0) {
  putOpaque(atlas, x0, y0, l, pal, Pick::Any, false);
}

void drawDigits(Indexed& atlas, const Palette& pal) {
  // Ten rows of letter and one of shadow fill the rows the panel windows allow.
  const int inkH = assets::kDigitInkBottom - assets::kDigitInkTop + 1;
  for (int d = 0; d < 10; ++d) {
    const lettering::Ink ink = lettering::digit(d, 2, 2);
    Layer cell(assets::kDigitCellW, inkH);
    lettering::paint(cell, ink, (assets::kDigitCellW - ink.w - 1) / 2, 0, lettering::panelStyle());
    commit(atlas, pal, cell, d * assets::kDigitCellW, assets::kDigitInkTop);
  }
}

void drawLevelLabel(Indexed& atlas, const Palette& pal) {
  const assets::Rect& r = assets::kLevelLabel;
  Layer l(r.Width(), r.Height());
  // The panel shows the label 1.25 times as tall, from screen row 15; the level digit's
  // letter ends on screen row 26. Label row 8 lands there, so the capitals end on it.
  const lettering::Ink ink = lettering::text("L E V E L #", 1, 1);
  const int baseline = 8;
  // Close to the right end, where the level number follows.
  lettering::paint(l, ink, r.Width() - ink.w - 3, baseline + 1 - ink.capH, lettering::panelStyle());
  commit(atlas, pal, l, r.Left, r.Top);
}

// A framed caption, letters centred. topRow leaves rows at the top black where the wreck
// strip above ends; the letters' rows start on a multiple of rowAlign from the rectangle's
// top, so a vertical stretch by 8/3 gives every unit the same height on screen.
void drawBanner(Indexed& atlas, const Palette& pal, const assets::Rect& r, int topRow,
                const std::string& words, int ux, int uy) {
  const int w = r.Width(), h = r.Height() - topRow;
  Layer l(w, h);
  paintThinFrame(l);
  const lettering::Ink ink = lettering::embolden(lettering::text(words, ux, uy), 1);
  const int x0 = (w - ink.w) / 2;
  int y0 = topRow + (h - ink.capH) / 2;
  y0 += (uy - y0 % uy) % uy;
  lettering::paint(l, ink, x0, y0 - topRow, lettering::bannerStyle());
  commit(atlas, pal, l, r.Left, r.Top + topRow);
}

void drawSpeedLabel(Indexed& atlas, const Palette& pal) {
  const assets::Rect& r = assets::kSpeedLabel;
  const int topRow = assets::kWreckStripBottom - r.Top;
  const int w = r.Width(), h = r.Height() - topRow;
  Layer l(w, h);
  paintThinFrame(l);
  // The panel shrinks this label; find where the gear digit lands in label pixels.
  const assets::Rect& on = assets::kSpeedLabelOnPanel;
  const double toSrc = static_cast<double>(r.Width()) / on.Width();
  const double digitL = (assets::kGearDigitLeft - on.Left) * toSrc;
  const double digitR = (assets::kGearDigitRight - on.Left) * toSrc;
  // Brackets just outside the digit, two pixels clear of it.
  const int leftInner = static_cast<int>(std::floor(digitL)) - 2;
  const int rightInner = static_cast<int>(std::ceil(digitR)) + 2;
  const int top = 4, bottom = h - 5;
  const Col grey = rgb(176, 176, 178), shade = rgb(98, 98, 100);
  auto put = [&](int x, int y, Col c) { l.at(x, y) = opaque(c); };
  for (int y = top; y <= bottom; ++y) {
    put(leftInner - 3, y, grey), put(leftInner - 2, y, shade);
    put(rightInner + 2, y, grey), put(rightInner + 3, y, shade);
  }
  for (int x = 0; x < 3; ++x) {
    put(leftInner - 3 + x, top, grey), put(leftInner - 3 + x, bottom, shade);
    put(rightInner + 1 + x, top, grey), put(rightInner + 1 + x, bottom, shade);
  }
  const lettering::Ink ink = lettering::text("s p e e d", 3, 2);
  const int roomL = 6, roomR = leftInner - 10;
  lettering::paint(l, ink, roomL + (roomR - roomL - ink.w) / 2, (h - ink.h) / 2,
                   lettering::panelStyle());
  commit(atlas, pal, l, r.Left, r.Top + topRow);
}

}  // namespace

void drawHud(Indexed& atlas, const Palette& pal) {
  drawDigits(atlas, pal);
  drawLevelLabel(atlas, pal);
  // Banners are shown stretched into a 160 x 80 box: units of 3 x 2 or 2 x 2 pixels come out
  // about 2.5 x 3 on screen; The End's 3 x 3 units come out 3.8 x 8.
  drawBanner(atlas, pal, assets::kBannerProblems, 0, "Problems?", 3, 2);
  drawBanner(atlas, pal, assets::kBannerGoodLuck, 0, "Good Luck!", 2, 2);
  drawBanner(atlas, pal, assets::kBannerTheEnd,
             assets::kWreckStripBottom - assets::kBannerTheEnd.Top, "The End...", 3, 3);
  drawSpeedLabel(atlas, pal);
}

#include <cmath>
#include <string>

#include "art/art.h"
#include "art/frame_style.h"
#include "assets/atlas.h"
#include "core/font.h"

namespace {

const Col kGreenTop = rgb(150, 255, 140);
const Col kGreenBottom = rgb(0, 205, 20);
constexpr int kFrameWidth = 3;

void commit(Indexed& atlas, const Palette& pal, const Layer& l, int x0, int y0) {
  putOpaque(atlas, x0, y0, l, pal, Pick::Any, false);
}

void drawDigits(Indexed& atlas, const Palette& pal) {
  const int inkH = assets::kDigitInkBottom - assets::kDigitInkTop + 1;
  for (int d = 0; d < 10; ++d) {
    const Mask m = renderText(fonts::kSansBold, std::string(1, static_cast<char>('0' + d)), 64);
    const double w = std::min(13.0, m.w * static_cast<double>(inkH) / m.h);
    Layer cell(assets::kDigitCellW, inkH);
    const double x0 = (assets::kDigitCellW - w) / 2;
    paintText(cell, m, x0, 0, x0 + w, inkH, kGreenTop, kGreenBottom);
    commit(atlas, pal, cell, d * assets::kDigitCellW, assets::kDigitInkTop);
  }
}

void drawLevelLabel(Indexed& atlas, const Palette& pal) {
  const assets::Rect& r = assets::kLevelLabel;
  const Mask m = renderText(fonts::kSans, "LEVEL#", 64, 40);
  Layer l(r.width(), r.height());
  // Same ink rows as the digits so the label and the level number line up.
  const int top = assets::kDigitInkTop - r.top;
  paintText(l, m, 1, top, r.width() - 2, top + 11, kGreenTop, kGreenBottom);
  commit(atlas, pal, l, r.left, r.top);
}

// A framed caption. topRow leaves rows at the top black where the wreck strip above ends.
void drawBanner(Indexed& atlas, const Palette& pal, const assets::Rect& r, int topRow,
                const std::string& text, double showW, double showH) {
  const int w = r.width(), h = r.height() - topRow;
  Layer l(w, h);
  paintFrame(l, 0, 0, w, h, kFrameWidth);
  const Mask m = renderText(fonts::kSansBold, text, 96);
  const double pad = kFrameWidth + 2;
  const Box room{pad + 1, pad, w - pad - 1, h - pad};
  const Box b = fitText(m, room, showW / w, showH / r.height());
  paintText(l, m, b.x0, b.y0, b.x1, b.y1, kGreenTop, kGreenBottom);
  commit(atlas, pal, l, r.left, r.top + topRow);
}

void drawSpeedLabel(Indexed& atlas, const Palette& pal) {
  const assets::Rect& r = assets::kSpeedLabel;
  const int topRow = assets::kWreckStripBottom - r.top;
  const int w = r.width(), h = r.height() - topRow;
  Layer l(w, h);
  paintFrame(l, 0, 0, w, h, kFrameWidth);
  // The panel shrinks this label; find where the gear digit lands in label pixels.
  const assets::Rect& on = assets::kSpeedLabelOnPanel;
  const double toSrc = static_cast<double>(r.width()) / on.width();
  const double digitL = (assets::kGearDigitLeft - on.left) * toSrc;
  const double digitR = (assets::kGearDigitRight - on.left) * toSrc;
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
  const Mask m = renderText(fonts::kSansBold, "speed", 96, 40);
  const Box room{kFrameWidth + 6.0, kFrameWidth + 2.0, leftInner - 14.0, h - kFrameWidth - 2.0};
  const Box b = fitText(m, room, 1.0 / toSrc, static_cast<double>(on.height()) / r.height());
  paintText(l, m, b.x0, b.y0, b.x1, b.y1, kGreenTop, kGreenBottom);
  commit(atlas, pal, l, r.left, r.top + topRow);
}

}  // namespace

void drawHud(Indexed& atlas, const Palette& pal) {
  drawDigits(atlas, pal);
  drawLevelLabel(atlas, pal);
  // Banners are shown stretched into a 160 x 80 box.
  drawBanner(atlas, pal, assets::kBannerProblems, 0, "Problems?", 160, 80);
  drawBanner(atlas, pal, assets::kBannerGoodLuck, 0, "Good Luck!", 160, 80);
  drawBanner(atlas, pal, assets::kBannerTheEnd,
             assets::kWreckStripBottom - assets::kBannerTheEnd.top, "The End...", 160, 80);
  drawSpeedLabel(atlas, pal);
}

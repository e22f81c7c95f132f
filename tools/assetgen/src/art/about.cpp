/*
 * Paints the 588 x 373 about picture in floating-point colour and then turns it into palette
 * indices. The steps run in a fixed order, and each later one draws over the earlier ones. First
 * comes an opaque sky of nebula, haze and stars, then a supersampled planet disc. After that come
 * the ship with its two exhaust plumes, the metal title, the dark label corner, and the bevelled
 * frame with a darkened outer band. Reordering the steps changes what covers what.
 */
#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "art/frame_style.h"
#include "art/moon.h"
#include "art/ship.h"
#include "art/starfield.h"
#include "assets/atlas.h"
#include "core/fmath.h"
#include "core/font.h"
#include "core/noise.h"

namespace {

constexpr int kW = 588, kH = 373;
// Corner under the notice and web-address labels.
constexpr int kNoteLeft = assets::kAboutPanelLeft, kNoteTop = assets::kAboutPanelTop;

// A Gaussian falloff centred at (150, 230), scaled 210 across and 150 down, shapes noise into a
// density d; for example, at the centre with both noises at 0, d = 0.62. Density above 0.7 adds a
// pale highlight, and the wisp noise adds violet where d is present.
Col nebula(double x, double y) {
  const double dx = (x - 150) / 210, dy = (y - 230) / 150;
  const double fall = fm::exp(-(dx * dx + dy * dy) * 1.3);
  const double n = fbm2(x * 0.012, y * 0.012, 5, 501);
  const double wisp = fbm2(x * 0.035 + 7, y * 0.035, 4, 502);
  double d = std::max(0.0, fall * (0.7 + 1.2 * n + 0.4 * wisp) - 0.08);
  Col c = mix(rgb(10, 24, 80), rgb(50, 100, 200), fm::clamp01(d * 0.9)) * fm::clamp01(d * 1.5);
  c = c + rgb(150, 190, 255) * (0.3 * fm::clamp01(d - 0.7));
  c = c + rgb(40, 12, 70) * (0.4 * fm::clamp01(wisp + 0.2) * fm::clamp01(d * 2));
  return c;
}

// Faint dust everywhere, so the sky is rarely exactly black.
Col haze(double x, double y) {
  // The brightness factor is 0.3 + n floored at 0, so wherever the noise falls below -0.3 this
  // adds nothing.
  const double n = fbm2(x * 0.02 + 50, y * 0.02, 3, 503);
  return rgb(4, 8, 22) * std::max(0.0, 0.3 + n);
}

// Brushed-metal letters: a bright sky band over a dark horizon line, edged in dark steel.
Col metal(double t) {
  // t runs from 0 at the title box's top to 1 at its bottom, so the dark 0.5 stop is the horizon
  // line across the middle of the letters.
  static const Stop kMetal[] = {{0.0, {0.95, 0.97, 1.0}},
                                {0.42, {0.62, 0.68, 0.78}},
                                {0.5, {0.24, 0.26, 0.32}},
                                {0.58, {0.56, 0.58, 0.64}},
                                {1.0, {0.86, 0.88, 0.92}}};
  return gradient(kMetal, t);
}

void paintTitle(Layer& img) {
  const Mask m = renderText(fonts::kSansBold, "VANTOR", 320, 30);
  const double x0 = 84, x1 = kW - 84, y0 = 14, y1 = 86;
  // These factors stretch the mask over the box 84..504 by 14..86; the loops reach 4 px past the
  // box so the outline and shadow offsets of up to 3 px still land.
  const double sx = m.w / (x1 - x0), sy = m.h / (y1 - y0);
  for (int y = static_cast<int>(y0) - 4; y < y1 + 4; ++y)
    for (int x = static_cast<int>(x0) - 4; x < x1 + 4; ++x) {
      auto cov = [&](double ox, double oy) {
        return m.area((x + ox - x0) * sx, (y + oy - y0) * sy, (x + ox + 1 - x0) * sx,
                      (y + oy + 1 - y0) * sy);
      };
      const double a = cov(0, 0);
      // Dark outline and drop shadow make the letters stand off the stars.
      const double outline = std::max({cov(-2, 0), cov(2, 0), cov(0, -2), cov(0, 2), cov(3, 3)});
      Rgba px = img.at(x, y);
      // The outline goes down before the fill, so the letters cover their own outline and only the
      // rim and shadow stay visible.
      if (outline > 0) px = over({rgb(6, 8, 16) * outline, outline}, px);
      if (a > 0) {
        const double t = (y + 0.5 - y0) / (y1 - y0);
        // Lit edge towards the top-left.
        const double edge = std::max(0.0, a - cov(-1, -1)) * 0.35;
        const Col c = metal(t) + Col{edge, edge, edge};
        px = over({c * a, a}, px);
      }
      img.at(x, y) = px;
    }
}

}  // namespace

Indexed makeAbout(const Palette& pal) {
  const StarField stars = makeStars(kW, kH, 700, 0xAB07, 1.0);
  const Moon planet(468, 200, 104, 0x3003, 130, 0.95);
  Layer img(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      img.at(x, y) = opaque(nebula(x + 0.5, y + 0.5) + haze(x + 0.5, y + 0.5) +
                            stars.light[static_cast<size_t>(y) * kW + x]);
  // The disc test allows 4 beyond radius squared, so with radius 104 the cut sits about 0.02 px
  // outside the rim; outside it, the empty Rgba leaves the sky unchanged when composited.
  const Layer disc = supersample(kW, kH, 2, [&](double x, double y) {
    const double dx = x - planet.cx(), dy = y - planet.cy();
    return dx * dx + dy * dy < planet.radius() * planet.radius() + 4 ? planet.shade(x, y) : Rgba{};
  });
  for (size_t i = 0; i < img.px.size(); ++i) img.px[i] = over(disc.px[i], img.px[i]);

  // The ship climbing out of the nebula towards the top-right, engines blazing.
  const int shipSize = 220;
  const Layer ship = renderShip(shipSize, -32, 3.0, 1.6);
  const int sx0 = 40, sy0 = 110;
  for (int y = 0; y < shipSize; ++y)
    for (int x = 0; x < shipSize; ++x) {
      const int X = sx0 + x, Y = sy0 + y;
      // The 220 px ship square is clipped to the picture, so sx0 and sy0 may push it partly off
      // the edges.
      if (X < 0 || Y < 0 || X >= kW || Y >= kH) continue;
      img.at(X, Y) = over(ship.at(x, y), img.at(X, Y));
    }
  // Exhaust plumes behind the two engines.
  const double heading = fm::radians(-32);
  const double fx = fm::cos(heading), fy = fm::sin(heading);
  for (int side = -1; side <= 1; side += 2) {
    // Each engine sits 25 units behind the ship centre and 11.5 units to either side, scaled by
    // 2.76, with side -1 and +1 mirroring it across the heading.
    const double ex = sx0 + shipSize / 2.0 + 3.0 * 0.92 * (-25 * fx - side * 11.5 * fy);
    const double ey = sy0 + shipSize / 2.0 + 3.0 * 0.92 * (-25 * fy + side * 11.5 * fx);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const double dx = x + 0.5 - ex, dy = y + 0.5 - ey;
        // along grows behind the engine, opposite the heading, and across is the sideways
        // distance.
        const double along = -(dx * fx + dy * fy), across = -dx * fy + dy * fx;
        if (along < -6 || along > 90) continue;
        const double width = 5 + along * 0.12;
        // For example, at along 28 and across 0 the width is 8.36 and k = e^-1, about 0.37; the
        // smoothstep fades the plume in over the first few pixels near the nozzle.
        const double k = fm::exp(-across * across / (width * width)) *
                         fm::exp(-std::max(0.0, along) / 28.0) * fm::smoothstep(-6, 4, along);
        if (k < 0.002) continue;
        // The plume is added to the colour rather than composited, so it only ever brightens what
        // lies beneath.
        img.at(x, y).c =
            img.at(x, y).c + mix(rgb(60, 110, 255), rgb(230, 245, 255), fm::clamp01(k * 1.3)) * k;
      }
  }
  paintTitle(img);

  // Dark blue corner for the yellow labels, with a soft edge.
  for (int y = kNoteTop - 6; y < kH; ++y)
    for (int x = kNoteLeft - 6; x < kW; ++x) {
      // The nearer of the two edges decides the blend, so k rises from 0 to 1 over the 6 px
      // outside the panel's left and top sides.
      const double k = fm::smoothstep(-6, 0, std::min(x - kNoteLeft, y - kNoteTop));
      const Col blue = mix(rgb(8, 16, 64), rgb(16, 30, 96), (y - kNoteTop) / 58.0);
      img.at(x, y).c = mix(img.at(x, y).c, blue, k);
      // A lighter rim makes the corner read as a deliberate panel.
      if ((x == kNoteLeft && y >= kNoteTop) || (y == kNoteTop && x >= kNoteLeft))
        img.at(x, y).c = rgb(52, 88, 178);
    }
  paintFrame(img, 0, 0, kW, kH, 2);
  // This darkens the 2 px border just painted to 75%.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (std::min({x, y, kW - 1 - x, kH - 1 - y}) < 2) img.at(x, y).c = img.at(x, y).c * 0.75;

  // The darkest tenth of the sky becomes the table's pure black (the box maps black to the
  // system's text colour); nothing may use pure white.
  std::vector<double> level(img.px.size());
  // Each pixel's level is its brightest channel after tone mapping, so a strongly coloured pixel
  // never counts as dark.
  for (size_t i = 0; i < level.size(); ++i) {
    const Col c = tonemap(img.px[i].c);
    level[i] = std::max({c.r, c.g, c.b});
  }
  std::vector<double> sorted = level;
  const size_t tenth = sorted.size() / 10;
  // nth_element places the 10% value without a full sort; with 219,324 pixels, tenth is 21,932.
  std::nth_element(sorted.begin(), sorted.begin() + tenth, sorted.end());
  // The cap of 0.03 keeps a bright sky from sending visible colour to black.
  const double blackBelow = std::min(sorted[tenth], 0.03);
  Indexed out(kW, kH, pal);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const size_t i = static_cast<size_t>(y) * kW + x;
      out.at(x, y) = level[i] < blackBelow
                         ? 0
                         : pal.dithered(tonemap(img.px[i].c), x, y, Pick::NoBlackNoWhite);
    }
  return out;
}

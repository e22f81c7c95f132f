#include <cmath>

#include "art/art.h"
#include "art/ship.h"
#include "assets/atlas.h"
#include "core/fmath.h"

namespace {

// Frame 8 must show exactly the ship sprite the game puts there next tick.
constexpr int kShipHeading = 27;

struct Step {
  double shipScale, shipAlpha, whiteness;
};
const Step kSteps[8] = {{0.3, 0.25, 1.0},  {0.42, 0.35, 0.95}, {0.55, 0.45, 0.85},
                        {0.66, 0.55, 0.7}, {0.76, 0.68, 0.55}, {0.85, 0.8, 0.4},
                        {0.92, 0.9, 0.25}, {0.97, 1.0, 0.12}};

// Expanding rings of blue-white light around the forming ship: how strongly each point glows
// (0..1) and in what colour. The glow is laid over the backdrop rather than added to it, so
// it keeps its blue instead of washing out to grey.
struct Glow {
  Col colour;
  double strength;
};
Glow rings(int frame, double dx, double dy) {
  const double r = std::sqrt(dx * dx + dy * dy);
  double k = 0, hot = 0;
  for (int i = 0; i < 3; ++i) {
    const double rr = 6 + 11.0 * (frame - i * 2.2);
    if (rr < 2) continue;
    const double life = fm::clamp01(1.0 - rr / 78.0);
    const double d = (r - rr) / (1.2 + rr * 0.035);
    const double ring = fm::exp(-d * d) * life;
    k = std::max(k, ring);
    hot = std::max(hot, ring * fm::exp(-d * d * 3.0) * life);
  }
  // A soft core glow that fades as the ship becomes solid.
  const double core = fm::exp(-r * r / (2 * 14.0 * 14.0)) * (1.0 - frame / 9.0) * 0.7;
  k = std::max(k, core);
  const Col blue = rgb(70, 130, 255), white = rgb(220, 236, 255);
  return {mix(blue, white, fm::clamp01(hot * 1.3 + core * 0.6)), fm::clamp01(k * 1.1)};
}

}  // namespace

Indexed makeBirth(const Indexed& backdrop, const Indexed& atlas, const Palette& pal) {
  const assets::Rect& src = assets::kBirthArea;
  const int w = src.Width(), h = src.Height();
  Indexed out(w, h * assets::kBirthFrames, pal);
  for (int f = 0; f < assets::kBirthFrames; ++f)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out.at(x, f * h + y) = backdrop.at(src.Left + x, src.Top + y);

  // The ship sprite's top-left in frame coordinates: centred on the birth area.
  const int shipX = w / 2 - 32, shipY = h / 2 - 32;
  const assets::Strip& ship = assets::kShip;
  const int b = assets::kBirthBorder;
  for (int f = 0; f < assets::kBirthFrames - 1; ++f) {
    const Step& s = kSteps[f];
    const Layer shipLayer = renderShip(64, 10.0 * kShipHeading, s.shipScale, 1.0);
    for (int y = b; y < h - b; ++y)
      for (int x = b; x < w - b; ++x) {
        const double dx = x + 0.5 - w / 2.0, dy = y + 0.5 - h / 2.0;
        const Glow glow = rings(f, dx, dy);
        const int sx = x - shipX, sy = y - shipY;
        Rgba shipPx;
        if (sx >= 0 && sy >= 0 && sx < 64 && sy < 64) shipPx = shipLayer.at(sx, sy);
        if (shipPx.a <= 0 && glow.strength < 0.01) continue;
        const Col bg = pal.colour(out.at(x, f * h + y));
        // The ship appears as a glowing ghost that solidifies.
        const double a = shipPx.a * s.shipAlpha;
        const Col ghost = mix(shipPx.c, rgb(200, 225, 255) * shipPx.a, s.whiteness);
        const Col lit = mix(bg, glow.colour, glow.strength);
        const Col c = lit * (1 - a) + ghost * s.shipAlpha;
        out.at(x, f * h + y) = pal.dithered(tonemap(c), x, y, Pick::Any);
      }
  }
  // Last frame: the real sprite over the backdrop, its black key left transparent.
  const int last = (assets::kBirthFrames - 1) * h;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint8_t v = atlas.at(ship.x(kShipHeading) + x, ship.y(kShipHeading) + y);
      if (v != 0) out.at(shipX + x, last + shipY + y) = v;
    }
  return out;
}

#include <cmath>

#include "art/art.h"
#include "assets/atlas.h"
#include "core/fmath.h"
#include "core/noise.h"

namespace {

// Per frame: flash radius and strength, ring radius and width, how much still burns inside
// the ring, how burnt out the ring is (0 fire, 1 smoke), and how far it has torn open.
struct Phase {
  double flashR, flash, ringR, ringW, inner, smoke, tear;
};
const Phase kPhases[6] = {
    {10, 1.0, 3, 6, 1.0, 0.0, -2.0},       {13, 0.85, 8, 8, 1.0, 0.05, -2.0},
    {12, 0.5, 13, 8, 0.65, 0.18, -0.8},    {8, 0.2, 17, 7.5, 0.3, 0.32, -0.45},
    {0, 0.0, 20.5, 6.5, 0.08, 0.62, -0.2}, {0, 0.0, 23, 5.5, 0.0, 0.9, 0.0},
};

// Kept above this row of the cell: the glyph windows of the status panel overlap the
// bottom rows of the first explosion cells.
constexpr double kCentreY = 29;

const Stop kFire[] = {{0.0, {0.20, 0.05, 0.02}},  {0.3, {0.62, 0.18, 0.03}},
                      {0.55, {0.93, 0.45, 0.07}}, {0.78, {1.0, 0.75, 0.22}},
                      {0.92, {1.0, 0.93, 0.55}},  {1.0, {1.0, 1.0, 0.9}}};
const Stop kSmoke[] = {
    {0.0, {0.10, 0.08, 0.07}}, {0.5, {0.27, 0.22, 0.19}}, {1.0, {0.45, 0.39, 0.34}}};

Rgba shade(const Phase& ph, int frame, double x, double y) {
  const double dx = x - 32, dy = y - kCentreY;
  const double r = std::sqrt(dx * dx + dy * dy);
  const double ca = r > 0 ? dx / r : 1, sa = r > 0 ? dy / r : 0;
  const double billow = fbm2(dx * 0.18 + frame * 3.1, dy * 0.18 - frame * 1.7, 4, 91);
  const double warp = r + billow * 3.5;

  // Ring: a soft band that tears open in ragged gaps as it cools.
  const double ringD = (warp - ph.ringR) / ph.ringW;
  double ring = fm::exp(-ringD * ringD * 2.0);
  const double gapNoise = fbm2(ca * 2.6 + r * 0.06 + 4, sa * 2.6 + r * 0.04, 3, 17);
  ring *= fm::smoothstep(ph.tear, ph.tear + 0.25, gapNoise);
  // Whatever still burns inside the ring.
  const double inside = ph.inner * fm::exp(-fm::pow(warp / (ph.ringR + 2.0), 2.0) * 1.2);
  double density = fm::clamp01((ring + inside) * (0.75 + 0.45 * billow));

  // Hot near the centre and early on; the ring's outer edge cools to smoke first.
  const double edge = fm::clamp01((warp - ph.ringR) / ph.ringW + 0.5);
  const double heat = fm::clamp01((1.0 - ph.smoke) * (1.05 - 0.55 * edge) + 0.25 * billow);
  const Col fire = gradient(kFire, heat);
  const Col smoke = gradient(kSmoke, fm::clamp01(0.5 + billow * 1.2));
  const double sooty = fm::smoothstep(0.15, 0.9, ph.smoke + 0.25 * edge);
  Col c = mix(fire, smoke, sooty);
  double a = fm::clamp01(density * 1.5);

  // The white-yellow flash at the heart.
  if (ph.flash > 0) {
    const double f = ph.flash * fm::exp(-(r * r) / (ph.flashR * ph.flashR)) * (0.85 + 0.3 * billow);
    c = mix(c, gradient(kFire, 0.75 + 0.25 * fm::clamp01(f * 1.4)), fm::clamp01(f * 1.6));
    a = std::max(a, fm::clamp01(f * 1.8));
  }
  // Fade out well before the lower edge of the cell.
  a *= 1.0 - fm::smoothstep(52, 56, y);
  a *= 1.0 - fm::smoothstep(28, 31, r);
  return {c * a, a};
}

}  // namespace

void drawExplosion(Indexed& atlas, const Palette& pal) {
  const assets::Strip& s = assets::kExplosion;
  for (int k = 0; k < s.frames; ++k) {
    Layer cell = supersample(s.size, s.size, 4,
                             [&](double x, double y) { return shade(kPhases[k], k, x, y); });
    putSprite(atlas, s.x(k), s.y(k), cell, pal);
  }
}

/*
 * Scatters count stars from a seeded Rng, so a given seed always gives the same field. Each star
 * is splatted as a Gaussian spot, and bright ones also get cross-shaped spikes. Every splat is
 * added into light, so overlapping stars sum.
 */
#include "art/starfield.h"

#include <cmath>

#include "core/fmath.h"
#include "core/rng.h"

StarField makeStars(int w, int h, int count, uint32_t seed, double strength) {
  StarField f{w, h, std::vector<Col>(static_cast<size_t>(w) * h)};
  Rng rng(seed);
  const Col tints[] = {rgb(255, 255, 255), rgb(200, 220, 255), rgb(255, 240, 200),
                       rgb(255, 200, 150), rgb(170, 200, 255), rgb(255, 170, 160)};
  for (int i = 0; i < count; ++i) {
    const double x = rng.range(0, w), y = rng.range(0, h);
    const double u = rng.uniform();
    // u^4 pushes most stars towards faint. For example, u=0.5 gives a brightness of
    // 0.18+0.82*0.0625≈0.23 before strength is applied.
    const double b = (0.18 + 0.82 * u * u * u * u) * strength;
    const int tint = rng.below(10);
    // Values below 5 give white; values from 5 up pick tints[1] onwards.
    const Col c = tint < 5 ? tints[0] : tints[tint - 4];
    const double sigma = 0.45 + 0.9 * u * u * u * u * u;
    // Only stars with u in the top 1.5% of the range flare.
    const bool flare = u > 0.985;
    // Without a flare, sigma stays at or below 1.35, so the reach is at most 4 pixels. Flares need
    // 6 pixels for their spikes.
    const int reach = flare ? 6 : 2 + static_cast<int>(sigma * 2);
    for (int py = static_cast<int>(y) - reach; py <= static_cast<int>(y) + reach; ++py)
      for (int px = static_cast<int>(x) - reach; px <= static_cast<int>(x) + reach; ++px) {
        // Stars near an edge are clipped and keep only the part of their spot that falls inside.
        if (px < 0 || py < 0 || px >= w || py >= h) continue;
        // Distances are measured to pixel centres, so a star at (3.5, 3.5) peaks exactly at pixel
        // (3,3).
        const double dx = px + 0.5 - x, dy = py + 0.5 - y;
        double k = fm::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma));
        // Bright stars get thin diffraction spikes.
        if (flare)
          k += 0.35 * (fm::exp(-dy * dy * 3) * fm::exp(-std::fabs(dx) * 0.7) +
                       fm::exp(-dx * dx * 3) * fm::exp(-std::fabs(dy) * 0.7));
        f.light[static_cast<size_t>(py) * w + px] =
            f.light[static_cast<size_t>(py) * w + px] + c * (b * k);
      }
  }
  return f;
}

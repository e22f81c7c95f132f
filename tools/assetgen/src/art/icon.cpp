#include "art/icon.h"

#include <cmath>
#include <vector>

#include "art/ship.h"
#include "core/fmath.h"
#include "core/noise.h"
#include "core/rng.h"

namespace {

// Everything is laid out on a unit square, so each size is the same picture.
constexpr double kDiscR = 0.47;

// Deep space with a faint blue nebula towards the lit top-left, like the game's sky.
Col sky(double u, double v) {
  const double dx = u + 0.15, dy = v + 0.2;
  const double glow = fm::exp(-(dx * dx + dy * dy) * 5.0);
  const double n = fbm2(u * 4.0 + 3, v * 4.0, 4, 611);
  const double d = fm::clamp01(glow * (0.8 + 0.9 * n));
  return mix(rgb(3, 6, 20), rgb(40, 80, 170), d);
}

Layer disc(int size) {
  // A few stars; only the larger sizes have room for them.
  struct Star {
    double u, v, r, b;
  };
  std::vector<Star> stars;
  if (size >= 48) {
    Rng rng(0x1C0);
    for (int i = 0; i < 14; ++i)
      stars.push_back({rng.range(-0.4, 0.4), rng.range(-0.4, 0.4), rng.range(0.006, 0.012),
                       rng.range(0.5, 1.0)});
  }
  const double px = 1.0 / size;
  return supersample(size, size, 4, [&](double x, double y) -> Rgba {
    const double u = x / size - 0.5, v = y / size - 0.5;
    const double r = std::sqrt(u * u + v * v);
    const double cover = fm::clamp01((kDiscR - r) / px + 0.5);
    if (cover <= 0) return {};
    Col c = sky(u, v);
    for (const Star& s : stars) {
      const double du = u - s.u, dv = v - s.v;
      const double k = fm::exp(-(du * du + dv * dv) / (s.r * s.r));
      c = c + rgb(210, 225, 255) * (k * s.b);
    }
    // A thin bright rim keeps the disc apart from dark panels.
    const double rim = fm::smoothstep(kDiscR - 2.5 * px - 0.012, kDiscR - 0.004, r);
    c = mix(c, rgb(120, 150, 210), 0.6 * rim);
    return {c * cover, cover};
  });
}

}  // namespace

Layer makeIcon(int size) {
  Layer out = disc(size);
  // Nose to the top-right, as it climbs. At 64 pixels to scale 1 any heading fits the square;
  // this diagonal one leaves room, which the small sizes spend on a bigger ship so that it
  // stays more than a few grey pixels.
  const Layer ship = renderShip(size, -45.0, size / (size <= 32 ? 54.0 : 64.0));
  for (size_t i = 0; i < out.px.size(); ++i) out.px[i] = over(ship.px[i], out.px[i]);
  return out;
}

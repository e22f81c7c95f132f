#include <cmath>

#include "art/art.h"
#include "art/moon.h"
#include "art/starfield.h"
#include "core/fmath.h"
#include "core/noise.h"

namespace {

constexpr int kW = 800, kH = 600;

// A two-armed logarithmic spiral whose centre sits behind the large moon; one arm sweeps
// out across the field to the right edge.
Col nebula(double x, double y) {
  const double cx = 215, cy = 350;
  const double dx = (x - cx) * 0.8, dy = (y - cy) * 1.3;
  const double r = std::sqrt(dx * dx + dy * dy) + 1;
  const double theta = fm::atan2(dy, dx);
  const double wind = 3.0 * fm::log(r / 60.0);
  double arms = 0;
  for (int i = 0; i < 2; ++i) {
    double p = theta - wind - 0.6 - i * fm::kPi;
    p -= fm::kTwoPi * std::floor(p / fm::kTwoPi + 0.5);
    arms += fm::exp(-p * p / 0.3) * (i == 0 ? 1.0 : 0.6);
  }
  const double cloud = fbm2(x * 0.008, y * 0.008, 5, 301);
  const double wisps = fbm2(x * 0.03 + 40, y * 0.03, 4, 302);
  const double lanes = fm::smoothstep(0.05, 0.35, fbm2(x * 0.015, y * 0.02 + 9, 4, 303));
  const double fade = fm::exp(-r / 600.0) * fm::smoothstep(10, 90, r);
  const double core = fm::exp(-r / 45.0) * 0.9;
  double d = (arms * fade + core) * (0.7 + 0.7 * cloud + 0.3 * wisps);
  d *= 1.0 - 0.55 * lanes;
  d = std::max(0.0, d);
  const Col deep = rgb(8, 20, 62), mid = rgb(34, 72, 150), bright = rgb(120, 160, 230);
  Col c = mix(deep, mid, fm::clamp01(d * 1.1)) * fm::clamp01(d * 1.6);
  c = c + bright * (0.35 * fm::clamp01(d - 0.55));
  // A violet tinge in the thin outskirts.
  c = c + rgb(30, 8, 50) * (0.35 * fm::clamp01(d * 2) * fm::clamp01(0.5 + wisps));
  return c;
}

}  // namespace

Indexed makeBackdrop(const Palette& pal) {
  const StarField stars = makeStars(kW, kH, 1500, 0xBAC0, 0.85);
  // Smooth, with broad dark seas and few craters, and kept a little dim: it must read as a
  // moon far away, not a giant rock, and rocks must stand out in front of it.
  const Moon big(70, 380, 190, 0x1001, 70, 0.6, 0.42);
  const Moon small(585, 165, 44, 0x2002, 60, 0.62);
  Layer sky(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      sky.at(x, y) =
          opaque(nebula(x + 0.5, y + 0.5) + stars.light[static_cast<size_t>(y) * kW + x]);
  for (const Moon* m : {&big, &small}) {
    const int x0 = std::max(0, static_cast<int>(m->cx() - m->radius()) - 1);
    const int x1 = std::min(kW, static_cast<int>(m->cx() + m->radius()) + 2);
    const int y0 = std::max(0, static_cast<int>(m->cy() - m->radius()) - 1);
    const int y1 = std::min(kH, static_cast<int>(m->cy() + m->radius()) + 2);
    const Layer disc = supersample(x1 - x0, y1 - y0, 4,
                                   [&](double x, double y) { return m->shade(x + x0, y + y0); });
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) sky.at(x, y) = over(disc.at(x - x0, y - y0), sky.at(x, y));
  }
  Indexed out(kW, kH, pal);
  putOpaque(out, 0, 0, sky, pal, Pick::Any, true);
  return out;
}

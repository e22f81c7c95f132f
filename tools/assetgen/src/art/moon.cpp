#include "art/moon.h"

#include <cmath>

#include "core/fmath.h"
#include "core/noise.h"
#include "core/rng.h"

Moon::Moon(double cx, double cy, double radius, uint32_t seed, int craters, double brightness,
           double seas)
    : cx_(cx), cy_(cy), r_(radius), brightness_(brightness), seas_(seas), seed_(seed) {
  Rng rng(seed);
  for (int i = 0; i < craters; ++i) {
    const V3 c = normalize({rng.range(-1, 1), rng.range(-1, 1), rng.range(-0.2, 1)});
    // Many small craters, a few large ones.
    const double u = rng.uniform();
    const double ang = 0.03 + 0.22 * u * u * u;
    craters_.push_back(
        {c, 1 - fm::cos(ang), rng.range(6.0, 10.0) * ang});  // depth in proportion to size
  }
  gridSize_ = static_cast<int>(std::ceil(2 * r_ * kRes)) + 4;
  heights_.resize(static_cast<size_t>(gridSize_) * gridSize_);
  albedos_.resize(heights_.size());
  for (int j = 0; j < gridSize_; ++j)
    for (int i = 0; i < gridSize_; ++i) {
      double dx = ((i - 2.0) / kRes - r_) / r_, dy = ((j - 2.0) / kRes - r_) / r_;
      // Points just off the disc take the limb's values, for gradients at the edge.
      const double l = std::sqrt(dx * dx + dy * dy);
      if (l > 0.999) dx *= 0.999 / l, dy *= 0.999 / l;
      const V3 q{dx, dy, std::sqrt(std::max(0.0, 1 - dx * dx - dy * dy))};
      heights_[static_cast<size_t>(j) * gridSize_ + i] = height(q);
      albedos_[static_cast<size_t>(j) * gridSize_ + i] = albedo(q);
    }
}

double Moon::gridValue(const std::vector<double>& g, double x, double y) const {
  const double gx = (x - cx_ + r_) * kRes + 2, gy = (y - cy_ + r_) * kRes + 2;
  const int ix = std::clamp(static_cast<int>(std::floor(gx)), 0, gridSize_ - 2);
  const int iy = std::clamp(static_cast<int>(std::floor(gy)), 0, gridSize_ - 2);
  const double fx = std::clamp(gx - ix, 0.0, 1.0), fy = std::clamp(gy - iy, 0.0, 1.0);
  const double* p = &g[static_cast<size_t>(iy) * gridSize_ + ix];
  return (p[0] * (1 - fx) + p[1] * fx) * (1 - fy) +
         (p[gridSize_] * (1 - fx) + p[gridSize_ + 1] * fx) * fy;
}

double Moon::height(V3 q) const {
  double h = 0.25 * fbm3(q.x * 6, q.y * 6, q.z * 6, 3, seed_ + 1);
  for (const Crater& c : craters_) {
    const double t = (1 - dot(q, c.centre)) / c.size;
    // t grows with the squared distance from the crater centre; 1 on the rim.
    if (t < 1.0) h -= c.depth * (1 - t) * (1 - t) * 0.9;
    if (t > 0.55 && t < 2.2) {
      const double k = (t - 1.0) / 0.45;
      h += c.depth * 0.22 * fm::exp(-k * k);
    }
  }
  return h;
}

double Moon::albedo(V3 q) const {
  // Dark plains ("seas") and a fine speckle.
  const double seas =
      fm::smoothstep(0.05, 0.3, fbm3(q.x * 1.7 + 3, q.y * 1.7, q.z * 1.7, 3, seed_ + 7));
  const double speck = noise3(q.x * 40, q.y * 40, q.z * 40, seed_ + 9);
  return (0.78 - seas_ * seas) * (0.93 + 0.07 * speck);
}

Rgba Moon::shade(double x, double y) const {
  const double dx = (x - cx_) / r_, dy = (y - cy_) / r_;
  const double rr = dx * dx + dy * dy;
  if (rr >= 1) return {};
  auto dir = [](double a, double b) {
    return V3{a, b, std::sqrt(std::max(0.0, 1 - a * a - b * b))};
  };
  const V3 n0 = dir(dx, dy);
  // Bump the sphere normal by the crater height field's screen-space slope.
  const double e = 0.5;
  const double hs = 0.05;
  const double gx = (gridValue(heights_, x + e, y) - gridValue(heights_, x - e, y)) / (2 * e / r_);
  const double gy = (gridValue(heights_, x, y + e) - gridValue(heights_, x, y - e)) / (2 * e / r_);
  // Relief flattens towards the limb, so the outline stays a clean circle.
  const double relief = hs * fm::smoothstep(0.05, 0.6, n0.z);
  const V3 n = normalize(n0 - V3{gx, gy, 0} * relief);
  const double diff = std::max(0.0, dot(n, lightDir()));
  const double limb = 0.35 + 0.65 * std::sqrt(n0.z);
  const double v = gridValue(albedos_, x, y) * (0.03 + diff * limb) * brightness_;
  return opaque(Col{v * 0.98, v * 0.98, v * 1.02});
}

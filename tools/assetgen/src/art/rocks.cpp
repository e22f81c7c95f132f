#include <cmath>
#include <vector>

#include "art/art.h"
#include "assets/atlas.h"
#include "core/fmath.h"
#include "core/noise.h"
#include "core/rng.h"
#include "core/vec.h"

namespace {

struct Crater {
  V3 centre;
  double radius;  // as the cosine-distance 1 - cos(angle)
  double depth;
};

// A lumpy, cratered sphere. Its radius is tabulated on a cube map, so ray marching costs
// table look-ups rather than noise evaluations.
class Rock {
 public:
  Rock(uint32_t seed, int craterCount, double lumpiness) : seed_(seed), lump_(lumpiness) {
    Rng rng(seed);
    for (int i = 0; i < craterCount; ++i) {
      const V3 c = normalize({rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1)});
      const double ang = rng.range(0.12, 0.42) * (i < 3 ? 1.5 : 1.0);
      craters_.push_back({c, 1 - fm::cos(ang), rng.range(0.05, 0.09)});
    }
    table_.resize(6 * kN * kN);
    colours_.resize(6 * kN * kN);
    floors_.resize(6 * kN * kN);
    minRadius_ = 1.0;
    for (int f = 0; f < 6; ++f)
      for (int j = 0; j < kN; ++j)
        for (int i = 0; i < kN; ++i) {
          const double u = (i + 0.5) / kN * 2 - 1, v = (j + 0.5) / kN * 2 - 1;
          const V3 d = normalize(faceDir(f, u, v));
          table_[(f * kN + j) * kN + i] = radiusExact(d);
          colours_[(f * kN + j) * kN + i] = albedoExact(d);
          floors_[(f * kN + j) * kN + i] = craterFloor(d);
          minRadius_ = std::min(minRadius_, table_[(f * kN + j) * kN + i]);
        }
  }

  // No part of the surface lies inside this sphere.
  double minRadius() const { return minRadius_ - 0.02; }

  double radius(V3 d) const { return lookup(table_, d); }
  Col albedo(V3 d) const { return lookup(colours_, d); }
  double floorAt(V3 d) const { return lookup(floors_, d); }

  // 0 on open ground, up to 1 on a crater floor; negative on the raised rims.
  double craterFloor(V3 d) const {
    double f = 0;
    for (const Crater& c : craters_) {
      const double q = (1 - dot(d, c.centre)) / c.radius;
      if (q < 1)
        f = std::max(f, 1 - q);
      else if (q < 1.5)
        f = std::min(f, -0.5 * (1.5 - q));
    }
    return f;
  }

  template <class T>
  static T lookup(const std::vector<T>& table, V3 d) {
    int f;
    double u, v;
    toFace(d, f, u, v);
    const double x = (u + 1) * 0.5 * kN - 0.5, y = (v + 1) * 0.5 * kN - 0.5;
    const int ix = std::clamp(static_cast<int>(std::floor(x)), 0, kN - 2);
    const int iy = std::clamp(static_cast<int>(std::floor(y)), 0, kN - 2);
    const double fx = std::clamp(x - ix, 0.0, 1.0), fy = std::clamp(y - iy, 0.0, 1.0);
    const T* t = &table[(f * kN + iy) * kN + ix];
    return (t[0] * (1 - fx) + t[1] * fx) * (1 - fy) + (t[kN] * (1 - fx) + t[kN + 1] * fx) * fy;
  }

  Col albedoExact(V3 d) const {
    const double n = fbm3(d.x * 3.1, d.y * 3.1, d.z * 3.1, 3, seed_ + 11);
    const double fine = noise3(d.x * 14, d.y * 14, d.z * 14, seed_ + 12);
    Col c = mix(rgb(124, 72, 36), rgb(176, 112, 62), fm::clamp01(0.5 + 1.3 * n));
    c = c * (0.9 + 0.12 * fine);
    const double floor = craterFloor(d);
    if (floor > 0)
      c = mix(c, rgb(92, 56, 30), std::min(1.0, floor * 1.4));
    else
      c = mix(c, rgb(196, 140, 86), std::min(1.0, -floor * 0.8));
    return c;
  }

 private:
  static constexpr int kN = 64;

  static V3 faceDir(int f, double u, double v) {
    switch (f) {
      case 0:
        return {1, v, -u};
      case 1:
        return {-1, v, u};
      case 2:
        return {u, 1, -v};
      case 3:
        return {u, -1, v};
      case 4:
        return {u, v, 1};
      default:
        return {-u, v, -1};
    }
  }
  static void toFace(V3 d, int& f, double& u, double& v) {
    const double ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (ax >= ay && ax >= az) {
      f = d.x > 0 ? 0 : 1;
      u = d.x > 0 ? -d.z / ax : d.z / ax;
      v = d.y / ax;
    } else if (ay >= az) {
      f = d.y > 0 ? 2 : 3;
      u = d.x / ay;
      v = d.y > 0 ? -d.z / ay : d.z / ay;
    } else {
      f = d.z > 0 ? 4 : 5;
      u = d.z > 0 ? d.x / az : -d.x / az;
      v = d.y / az;
    }
  }

  double radiusExact(V3 d) const {
    double r = 0.80 + lump_ * fbm3(d.x * 1.3 + 5, d.y * 1.3, d.z * 1.3, 3, seed_);
    r += 0.025 * fbm3(d.x * 6, d.y * 6, d.z * 6, 2, seed_ + 3);
    for (const Crater& c : craters_) {
      const double q = (1 - dot(d, c.centre)) / c.radius;
      if (q < 1)
        r -= c.depth * (1 - q * q);  // bowl
      else if (q < 1.6)
        r += c.depth * 0.35 * fm::sin((q - 1) / 0.6 * fm::kPi);  // rim
    }
    return std::min(r, 0.99);
  }

  uint32_t seed_;
  double lump_;
  std::vector<Crater> craters_;
  std::vector<double> table_;
  std::vector<Col> colours_;
  std::vector<double> floors_;
  double minRadius_ = 0;
};

// Orthographic ray cast through the rock turned by rot; coordinates in rock radii.
Rgba shadeRock(const Rock& rock, const M3& rot, double x, double y) {
  const double rr = x * x + y * y;
  if (rr >= 1.0) return {};
  const double zTop = std::sqrt(1.0 - rr);
  const double step = 0.055;
  auto inside = [&](double z) {
    const V3 p = rot.applyT({x, y, z});
    const double len = length(p);
    return len < rock.radius(p * (1.0 / len));
  };
  double z = zTop;
  bool hit = false;
  // Every ray that reaches the inner sphere hits the rock before it.
  const double inner = rock.minRadius();
  const double zEnd =
      rr < inner * inner - 4 * step * step ? std::sqrt(inner * inner - rr) - step : -zTop;
  for (; z > zEnd; z -= step)
    if (inside(z)) {
      hit = true;
      break;
    }
  if (!hit && zEnd <= -zTop) return {};
  if (!hit) z = std::max(z, zEnd);
  double hi = z + step, lo = z;
  for (int i = 0; i < 8; ++i) {
    const double mid = (hi + lo) * 0.5;
    (inside(mid) ? lo : hi) = mid;
  }
  const V3 p = rot.applyT({x, y, lo});
  // Surface normal from the gradient of |p| - radius(p).
  auto field = [&](V3 q) { return length(q) - rock.radius(normalize(q)); };
  const double e = 0.012;
  const V3 g{field(p + V3{e, 0, 0}) - field(p - V3{e, 0, 0}),
             field(p + V3{0, e, 0}) - field(p - V3{0, e, 0}),
             field(p + V3{0, 0, e}) - field(p - V3{0, 0, e})};
  const V3 n = rot.apply(normalize(g));
  const V3 d = normalize(p);
  const double diff = std::max(0.0, dot(n, lightDir()));
  const double floor = rock.floorAt(d);
  const double occlusion = 1.0 - 0.35 * std::max(0.0, floor);
  const double rim = fm::pow(1.0 - std::max(0.0, n.z), 3.0) * 0.12;
  const Col base = rock.albedo(d);
  Col c = base * ((0.16 + 1.05 * diff) * occlusion) + rgb(70, 40, 20) * rim;
  return opaque(c);
}

void drawStrip(Indexed& atlas, const Palette& pal, const assets::Strip& s, const Rock& rock,
               V3 axis, double margin) {
  const double radius = s.size / 2.0 - margin;
  const M3 tilt = rotationAbout({1, 0.3, 0}, 0.5);
  for (int k = 0; k < s.frames; ++k) {
    const M3 rot = tilt * rotationAbout(axis, fm::kTwoPi * k / s.frames);
    const double c = s.size / 2.0;
    Layer cell = supersample(s.size, s.size, 4, [&](double px, double py) {
      return shadeRock(rock, rot, (px - c) / radius, (py - c) / radius);
    });
    putSprite(atlas, s.x(k), s.y(k), cell, pal);
  }
}

}  // namespace

void drawRocks(Indexed& atlas, const Palette& pal) {
  drawStrip(atlas, pal, assets::kLargeRock, Rock(0x51A7E, 26, 0.16), {0.25, 1, 0.1}, 2.5);
  drawStrip(atlas, pal, assets::kMediumRock, Rock(0x7031, 14, 0.22), {-0.3, 1, 0.35}, 1.5);
  drawStrip(atlas, pal, assets::kSmallRock, Rock(0xC41B, 5, 0.26), {0.5, 1, -0.2}, 0.8);
}

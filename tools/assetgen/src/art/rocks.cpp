#include <cmath>
#include <vector>

#include "art/art.h"
#include "assets/atlas.h"
#include "core/fmath.h"
#include "core/noise.h"
#include "core/retouch.h"
#include "core/rng.h"
#include "core/vec.h"

namespace {

struct Crater {
  V3 centre;
  double radius;  // as the cosine-distance 1 - cos(angle)
  double depth;
};

// A flat face knocked off the rock: the plane dot(p, normal) = height.
struct Facet {
  V3 normal;
  double height;
};

// How a rock is built: a squashed, lumpy body with faces chipped off it and pitted by a few
// big craters and many small ones.
struct RockShape {
  uint32_t seed;
  V3 axes;  // semi-axes of the body before chipping
  double lumpiness;
  int facets;
  double facetDepth;  // how far in the faces cut, as a share of the body's radius
  int bigCraters, smallCraters;
};

// Its radius is tabulated on a cube map, so ray marching costs table look-ups rather than
// noise evaluations.
class Rock {
 public:
  explicit Rock(const RockShape& shape) : shape_(shape) {
    Rng rng(shape.seed);
    for (int i = 0; i < shape.facets; ++i) {
      const V3 n = normalize({rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1)});
      const V3 a = shape.axes;
      const double body = 1.0 / std::sqrt(n.x * n.x / (a.x * a.x) + n.y * n.y / (a.y * a.y) +
                                          n.z * n.z / (a.z * a.z));
      facets_.push_back({n, body * (1.0 - shape.facetDepth * rng.range(0.5, 1.0))});
    }
    for (int i = 0; i < shape.bigCraters + shape.smallCraters; ++i) {
      const V3 c = normalize({rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1)});
      const bool big = i < shape.bigCraters;
      // Many more small pits than large ones, as on real rubble.
      const double u = rng.uniform();
      const double ang = big ? rng.range(0.32, 0.5) : 0.05 + 0.13 * u * u;
      craters_.push_back(
          {c, 1 - fm::cos(ang), big ? rng.range(0.07, 0.1) : ang * rng.range(0.3, 0.45)});
    }
    table_.resize(6 * kN * kN);
    colours_.resize(6 * kN * kN);
    floors_.resize(6 * kN * kN);
    double maxRadius = 0;
    for (int f = 0; f < 6; ++f)
      for (int j = 0; j < kN; ++j)
        for (int i = 0; i < kN; ++i) {
          const double u = (i + 0.5) / kN * 2 - 1, v = (j + 0.5) / kN * 2 - 1;
          const V3 d = normalize(faceDir(f, u, v));
          table_[(f * kN + j) * kN + i] = radiusExact(d);
          maxRadius = std::max(maxRadius, table_[(f * kN + j) * kN + i]);
          colours_[(f * kN + j) * kN + i] = albedoExact(d);
          floors_[(f * kN + j) * kN + i] = craterFloor(d);
        }
    // Scaled so the longest point just fits the cell whichever way the rock turns.
    minRadius_ = 1.0;
    for (double& r : table_) {
      r *= 0.97 / maxRadius;
      minRadius_ = std::min(minRadius_, r);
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
    const uint32_t seed = shape_.seed;
    const double n = fbm3(d.x * 2.6, d.y * 2.6, d.z * 2.6, 3, seed + 11);
    const double fine = noise3(d.x * 16, d.y * 16, d.z * 16, seed + 12);
    const double grit = noise3(d.x * 40, d.y * 40, d.z * 40, seed + 13);
    Col c = mix(rgb(150, 88, 44), rgb(206, 138, 78), fm::clamp01(0.5 + 1.0 * n));
    c = c * (0.9 + 0.1 * fine + 0.08 * grit);
    const double floor = craterFloor(d);
    if (floor > 0)
      c = mix(c, rgb(122, 78, 44), std::min(1.0, floor * 1.2));
    else
      c = mix(c, rgb(226, 170, 112), std::min(1.0, -floor * 0.9));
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
    const uint32_t seed = shape_.seed;
    const V3 a = shape_.axes;
    const double q = d.x * d.x / (a.x * a.x) + d.y * d.y / (a.y * a.y) + d.z * d.z / (a.z * a.z);
    double r = 1.0 / std::sqrt(q);
    r *= 1.0 + shape_.lumpiness * fbm3(d.x * 1.4 + 5, d.y * 1.4, d.z * 1.4, 3, seed);
    // Chipped faces make the outline angular; they are cut from the lumpy body.
    for (const Facet& f : facets_) {
      const double c = dot(d, f.normal);
      if (c > 0.05) r = std::min(r, f.height / c);
    }
    r *= 1.0 + 0.03 * fbm3(d.x * 7, d.y * 7, d.z * 7, 2, seed + 3);
    for (const Crater& c : craters_) {
      const double t = (1 - dot(d, c.centre)) / c.radius;
      if (t < 1)
        r -= c.depth * (1 - t * t);  // bowl
      else if (t < 1.6)
        r += c.depth * 0.3 * fm::sin((t - 1) / 0.6 * fm::kPi);  // rim
    }
    return r;
  }

  RockShape shape_;
  std::vector<Facet> facets_;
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
  const double floor = rock.floorAt(d);
  const double occlusion = 1.0 - 0.4 * std::max(0.0, floor);
  // Warm key light from the top-left, a cool fill from the lower right so the shadow side
  // keeps its shape, and a warm rim from behind that outlines the rock against any backdrop.
  const double key = std::max(0.0, dot(n, lightDir()));
  const double fill = std::max(0.0, dot(n, normalize({0.7, 0.55, 0.45})));
  const double edge = fm::pow(1.0 - std::max(0.0, n.z), 4.0);
  const double side = std::sqrt(n.x * n.x + n.y * n.y);
  const double facing = side > 0 ? (0.62 * n.x + 0.78 * n.y) / side : 0;
  const double rim = edge * (0.45 + 0.55 * std::max(0.0, facing));
  const V3 half = normalize(lightDir() + V3{0, 0, 1});
  const double specular = fm::pow(std::max(0.0, dot(n, half)), 18.0) * 0.1;
  const Col base = rock.albedo(d);
  const Col light = Col{1.0, 0.96, 0.88} * (1.5 * key) + Col{0.42, 0.5, 0.68} * (0.4 * fill) +
                    Col{0.1, 0.095, 0.095};
  Col c = base * light * occlusion + Col{0.95, 0.66, 0.42} * (1.3 * rim) +
          Col{specular, specular * 0.92, specular * 0.8};
  // Highlights keep the rock's hue: clipped channels would turn them yellow.
  const double top = std::max({c.r, c.g, c.b});
  if (top > 0.95) c = c * (0.95 / top);
  return opaque(c);
}

void drawStrip(Indexed& atlas, const Palette& pal, const assets::Strip& s, const Rock& rock,
               V3 axis, double margin) {
  const double radius = s.size / 2.0 - margin;
  const M3 tilt = rotationAbout({1, 0.3, 0}, 0.6);
  for (int k = 0; k < s.frames; ++k) {
    const M3 rot = tilt * rotationAbout(axis, fm::kTwoPi * k / s.frames);
    const double c = s.size / 2.0;
    Layer cell = supersample(s.size, s.size, 4, [&](double px, double py) {
      return shadeRock(rock, rot, (px - c) / radius, (py - c) / radius);
    });
    unpremultiply(cell);
    sharpen(cell, s.size >= 32 ? 0.6 : 0.45);
    putSprite(atlas, s.x(k), s.y(k), cell, pal);
  }
}

}  // namespace

void drawRocks(Indexed& atlas, const Palette& pal) {
  drawStrip(atlas, pal, assets::kLargeRock, Rock({0x51A7E, {1, 0.88, 0.78}, 0.14, 9, 0.24, 3, 34}),
            {0.55, 1, 0.3}, 2.0);
  drawStrip(atlas, pal, assets::kMediumRock, Rock({0x7031, {1, 0.84, 0.74}, 0.16, 8, 0.26, 2, 16}),
            {-0.6, 1, 0.45}, 1.2);
  // The chip: flat faces and sharp edges, hardly any pits.
  drawStrip(atlas, pal, assets::kSmallRock, Rock({0xC41B, {1, 0.8, 0.64}, 0.05, 11, 0.34, 0, 3}),
            {0.7, 1, -0.4}, 0.6);
}

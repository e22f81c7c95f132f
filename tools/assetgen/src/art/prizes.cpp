/*
 * Renders three spinning prize sprites into the atlas: a health pod, a gun and a crate. strip
 * turns each frame index into a rotation, supersamples a cell in object units through a shade
 * function and passes the cell to putSprite. The pod is an analytic sphere, the gun is
 * sphere-traced through a signed distance field, and the crate is a ray-cube slab test. All three
 * light their surface with light(), and return an empty Rgba where they miss.
 */
#include <cmath>

#include "art/art.h"
#include "assets/atlas.h"
#include "core/fmath.h"
#include "core/noise.h"
#include "core/surface.h"
#include "core/vec.h"

namespace {

// Object coordinates are in units of this many pixels (the gun is drawn larger).
constexpr double kUnit = 13.0;

// Material for light(): glow is added after lighting, and shine scales the specular.
struct Lit {
  Col albedo;
  Col glow;
  double shine;
  // Light on the faces turned away: a prize must stay readable over the dark sky all round.
  double ambient = 0.22;
};

// Ambient plus diffuse scale the albedo; a white specular from the half vector between the light
// and view direction (exponent 30) and the glow are then added.
Col light(const Lit& m, V3 n) {
  const V3 l = lightDir();
  const double diff = std::max(0.0, dot(n, l));
  const double specular =
      fm::pow(std::max(0.0, dot(n, normalize(l + V3{0, 0, 1}))), 30.0) * m.shine;
  return m.albedo * (m.ambient + 0.95 * diff) + Col{specular, specular, specular} + m.glow;
}

// A spin about y by k/frames of a full turn, combined with a fixed -0.45 rad tilt about x; with 8
// frames, k = 2 is a quarter turn, and k = frames would repeat frame 0.
M3 turn(int k, int frames) {
  return rotationAbout({1, 0, 0}, -0.45) * rotationAbout({0, 1, 0}, fm::kTwoPi * k / frames);
}

// Grey pod with two windows onto a glowing green core; a faint green halo around it.
Rgba healthPod(const M3& rot, double x, double y, double pulse) {
  // Beyond the sphere the halo fades linearly to nothing 0.3 units out; with pulse 1 and d = 0.15,
  // a = 0.55 * 0.5 = 0.275.
  const double r = 0.82, rr = x * x + y * y;
  if (rr >= r * r) {
    const double d = std::sqrt(rr) - r;
    const double a = fm::clamp01(0.55 * pulse * (1 - d / 0.3));
    return {rgb(40, 230, 60) * a, a};
  }
  const double z = std::sqrt(r * r - rr);
  const V3 n{x / r, y / r, z / r};
  // applyT takes the view normal into the pod's own frame, so the band and the windows turn with
  // it.
  const V3 q = rot.applyT(n);
  Lit m{rgb(150, 154, 160), {}, 0.9};
  // A dark equator band, with a bright seam through its middle set by the next line.
  if (std::fabs(q.y) < 0.1) m.albedo = rgb(70, 74, 80);
  if (std::fabs(q.y) < 0.03) m.albedo = rgb(200, 204, 210);
  const double window = std::fabs(q.x);
  // Windows are the caps where |q.x| > 0.8; the core brightens from 0.8 to 0.95, and 0.76 to 0.8
  // is a dark frame.
  if (window > 0.8) {
    const double core = fm::smoothstep(0.8, 0.95, window);
    m.albedo = rgb(10, 40, 12);
    m.glow = mix(rgb(20, 150, 30), rgb(190, 255, 170), core) * (0.7 + 0.3 * pulse);
    m.shine = 0.4;
  } else if (window > 0.76) {
    m.albedo = rgb(60, 62, 68);
  }
  return opaque(light(m, n));
}

// --- Weapon: a red gun body with steel barrels, a grip and a rail, centred on its cell.
double box(V3 p, V3 c, V3 h) {
  // Signed distance to a box of half-extents h about c: negative inside, Euclidean outside.
  const V3 d{std::fabs(p.x - c.x) - h.x, std::fabs(p.y - c.y) - h.y, std::fabs(p.z - c.z) - h.z};
  const V3 o{std::max(d.x, 0.0), std::max(d.y, 0.0), std::max(d.z, 0.0)};
  return length(o) + std::min(std::max({d.x, d.y, d.z}), 0.0);
}
// A cylinder along x of radius r, cut to x0..x1 by taking the larger distance.
double barrel(V3 p, double y, double z, double r, double x0, double x1) {
  const double d = std::sqrt((p.y - y) * (p.y - y) + (p.z - z) * (p.z - z)) - r;
  const double e = std::max(x0 - p.x, p.x - x1);
  return std::max(d, e);
}
struct GunHit {
  double d;
  int mat;
};
// The union of the parts by smallest distance; mat records the nearest part: 0 for the body, which
// is rounded by 0.05, then 1 and 2 for the two steel shades.
GunHit gun(V3 p) {
  GunHit h{box(p, {-0.2, 0, 0}, {0.4, 0.3, 0.3}) - 0.05, 0};
  auto add = [&](double d, int mat) {
    if (d < h.d) h = {d, mat};
  };
  add(barrel(p, -0.11, 0, 0.11, 0.2, 0.68), 1);
  add(barrel(p, 0.13, 0, 0.11, 0.2, 0.64), 1);
  add(barrel(p, 0.01, 0, 0.19, 0.2, 0.36), 2);
  add(box(p, {-0.42, 0.44, 0}, {0.14, 0.2, 0.14}), 1);
  add(box(p, {-0.18, -0.37, 0}, {0.3, 0.06, 0.1}), 2);
  return h;
}
// Orthographic ray starting at z = 2 and heading along -z in view, taken into object space; it
// steps 0.9 of the distance, for at most 80 steps or 4 units.
Rgba weapon(const M3& rot, double x, double y) {
  V3 o = rot.applyT({x, y, 2.0});
  const V3 dir = rot.applyT({0, 0, -1});
  double t = 0;
  for (int i = 0; i < 80 && t < 4.0; ++i) {
    const double d = gun(o + dir * t).d;
    if (d < 0.002) {
      const V3 p = o + dir * t;
      const double e = 0.004;
      // Central differences with e = 0.004 give the surface normal.
      const V3 g{gun(p + V3{e, 0, 0}).d - gun(p - V3{e, 0, 0}).d,
                 gun(p + V3{0, e, 0}).d - gun(p - V3{0, e, 0}).d,
                 gun(p + V3{0, 0, e}).d - gun(p - V3{0, 0, e}).d};
      const V3 n = rot.apply(normalize(g));
      const int mat = gun(p).mat;
      Lit m{mat == 0   ? rgb(236, 70, 52)
            : mat == 1 ? rgb(130, 134, 150)
                       : rgb(176, 180, 194),
            {},
            mat == 0 ? 0.6 : 0.9,
            0.5};
      // A darker seam across the body at x = -0.05.
      if (mat == 0 && std::fabs(p.x + 0.05) < 0.025) m.albedo = rgb(150, 40, 30);  // panel seam
      return opaque(light(m, n));
    }
    t += d * 0.9;
  }
  return {};
}

// --- Super-shot: a wooden crate with a blue lightning mark on its faces.
const double kBolt[][2] = {{0.22, -0.82}, {-0.34, 0.08}, {-0.02, 0.08}, {-0.2, 0.82},
                           {0.4, -0.16},  {0.06, -0.16}, {0.3, -0.82}};

// Slab test on a cube of half-size 0.6: tNear is the last entry and axis the face it enters. A ray
// parallel to a slab and outside it misses.
Rgba crate(const M3& rot, double x, double y) {
  const double h = 0.6;
  const V3 o = rot.applyT({x, y, 2.0});
  const V3 dir = rot.applyT({0, 0, -1});
  double tNear = -1e9, tFar = 1e9;
  int axis = 0;
  const double oc[3] = {o.x, o.y, o.z}, dc[3] = {dir.x, dir.y, dir.z};
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(dc[i]) < 1e-12) {
      if (std::fabs(oc[i]) > h) return {};
      continue;
    }
    double t0 = (-h - oc[i]) / dc[i], t1 = (h - oc[i]) / dc[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > tNear) tNear = t0, axis = i;
    tFar = std::min(tFar, t1);
  }
  if (tNear > tFar) return {};
  const V3 p = o + dir * tNear;
  const double pc[3] = {p.x, p.y, p.z};
  V3 nObj{0, 0, 0};
  (axis == 0 ? nObj.x : axis == 1 ? nObj.y : nObj.z) = pc[axis] > 0 ? 1 : -1;
  // Face coordinates in -1..1 from the two other axes.
  const double u = pc[(axis + 1) % 3] / h, v = pc[(axis + 2) % 3] / h;
  // Planks with a darker frame around each face.
  Lit m{rgb(214, 156, 92), {}, 0.15, 0.5};
  const double border = std::max(std::fabs(u), std::fabs(v));
  const double grain = noise2(u * 2, v * 14 + axis * 5, 77);
  m.albedo = m.albedo * (0.85 + 0.15 * grain);
  // Plank gaps where v lies within 0.015 of a multiple of 0.5, giving four planks per face.
  if (std::fabs(std::fmod(v + 1.0, 0.5) - 0.25) > 0.235) m.albedo = rgb(140, 96, 54);
  if (border > 0.8) m.albedo = rgb(168, 116, 64) * (0.9 + 0.1 * grain);
  if (border > 0.96) m.albedo = rgb(120, 80, 44);
  // polygonDistance is negative inside the bolt; the face-dependent swap and sign choose how the
  // bolt lies on each face.
  const double bd =
      polygonDistance(kBolt, 7, axis == 1 ? u : v * (pc[axis] > 0 ? 1 : -1), axis == 1 ? v : -u);
  if (bd < 0) {
    m.albedo = rgb(40, 110, 255);
    m.glow = rgb(30, 90, 230) * 0.45;
    m.shine = 0.6;
  } else if (bd < 0.07) {
    m.albedo = rgb(200, 230, 255);
  }
  return opaque(light(m, rot.apply(nObj)));
}

template <class F>
void strip(Indexed& atlas, const Palette& pal, const assets::Strip& s, double unit, F&& shade) {
  for (int k = 0; k < s.frames; ++k) {
    const M3 rot = turn(k, s.frames);
    const double c = s.size / 2.0;
    Layer cell = supersample(s.size, s.size, 4, [&](double px, double py) {
      return shade(rot, k, (px - c) / unit, (py - c) / unit);
    });
    putSprite(atlas, s.x(k), s.y(k), cell, pal);
  }
}

}  // namespace

// The pulse follows a 6-frame cosine between 0.5 and 1 (k = 3 gives 0.5); the gun uses 1.7 times
// the unit, so it is drawn larger.
void drawPrizes(Indexed& atlas, const Palette& pal) {
  strip(atlas, pal, assets::kHealthPrize, kUnit, [](const M3& rot, int k, double x, double y) {
    return healthPod(rot, x, y, 0.75 + 0.25 * fm::cos(fm::kTwoPi * k / 6));
  });
  strip(atlas, pal, assets::kWeaponPrize, kUnit * 1.7,
        [](const M3& rot, int, double x, double y) { return weapon(rot, x, y); });
  strip(atlas, pal, assets::kSuperShotPrize, kUnit,
        [](const M3& rot, int, double x, double y) { return crate(rot, x, y); });
}

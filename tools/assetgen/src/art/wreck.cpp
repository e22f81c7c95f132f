/*
 * Draws five wreck pieces. Each is a function from a point to a SurfacePoint: hull and
 * wingFragment reuse shipPoint with subsets of the parts, and the others are their own distance
 * shapes. drawPiece animates each piece over its strip with a shrinking scale and a spin. It fakes
 * a tumble by squashing the piece and shading its backside.
 */
#include <cmath>

#include "art/art.h"
#include "art/ship.h"
#include "assets/atlas.h"
#include "core/fmath.h"
#include "core/noise.h"

namespace {

// Burn marks on debris.
Col scorch(Col c, double x, double y, uint32_t seed) {
  // Noise at quarter frequency is mapped through the smoothstep from -0.3..0.3 to a darkening
  // factor of 0.55..1.
  const double n = fbm2(x * 0.25, y * 0.25, 3, seed);
  return c * (0.55 + 0.45 * fm::smoothstep(-0.3, 0.3, n));
}

SurfacePoint hull(double x, double y) {
  SurfacePoint p = shipPoint(x, y, kFuselage | kWings | kCanopy);
  if (p.inside) p.albedo = scorch(p.albedo, x, y, 5);
  return p;
}

SurfacePoint engineBlock(double x, double y) {
  const double hx = 13, hy = 7.5, round = 2.5;
  // Signed distance to a rounded rectangle with half-extents 13×7.5 and corner radius 2.5; the
  // distance is negative inside.
  const double qx = std::fabs(x) - (hx - round), qy = std::fabs(y) - (hy - round);
  const double d =
      std::sqrt(std::max(qx, 0.0) * std::max(qx, 0.0) + std::max(qy, 0.0) * std::max(qy, 0.0)) +
      std::min(std::max(qx, qy), 0.0) - round;
  if (d > 0) return {};
  SurfacePoint p{true, 3.0 + 2.5 * fm::clamp01(-d / 3.0), rgb(96, 102, 114), {}, 0.5};
  if (x > 8) p.albedo = rgb(58, 60, 68);  // nozzle end
  // Adding 40 keeps the fmod argument positive across the block. A vent is drawn where (x+40) mod
  // 4 lies in 1.5..2.5, i.e. one vent every 4 units.
  if (std::fabs(std::fmod(x + 40, 4.0) - 2) < 0.5 && std::fabs(y) < 4.5 && x < 6)
    p.albedo = rgb(40, 42, 50);                                        // vents
  if (x > 11.5 && std::fabs(y) < 4) p.glow = rgb(255, 120, 30) * 0.5;  // still hot
  p.albedo = scorch(p.albedo, x, y, 9);
  return p;
}

SurfacePoint enginePart(double x, double y) {
  // A small nozzle: a trapezoid widening towards +x.
  const double w = 3.0 + (x + 5) * 0.35;
  if (x < -5 || x > 5 || std::fabs(y) > w) return {};
  // edge is the distance to the nearest of the three sides, which drives the bevel height.
  const double edge = std::min({x + 5, 5 - x, w - std::fabs(y)});
  SurfacePoint p{true, 1.5 + 1.5 * fm::clamp01(edge / 1.5), rgb(110, 114, 124), {}, 0.6};
  if (x > 3.5) p.albedo = rgb(44, 46, 54);
  if (std::fabs(x + 1) < 0.6) p.albedo = rgb(180, 70, 40);
  return p;
}

SurfacePoint rod(double x, double y) {
  const double d = segmentDistance(x, y, -11, 0, 11, 0);
  if (d > 1.7) return {};
  SurfacePoint p{
      true, 1.0 + 1.5 * std::sqrt(1 - (d / 1.7) * (d / 1.7)), rgb(150, 156, 168), {}, 0.8};
  if (std::fabs(x) > 9.5) p.albedo = rgb(70, 74, 84);
  return p;
}

SurfacePoint wingFragment(double x, double y) {
  // A piece of the wing with a torn inner edge; centred near its middle.
  const double wx = x - 5, wy = y + 17;
  const double tear = 8.0 + 2.2 * fm::sin(wx * 1.3) + 1.2 * fm::sin(wx * 3.1 + 1);
  SurfacePoint p = shipPoint(wx, wy, kWings);
  // Only the part of the wing beyond the wavy tear line (8±3.4) is kept. Because wy must exceed
  // it, only the y>0 wing survives.
  if (!p.inside || wy < tear) return {};
  p.albedo = scorch(p.albedo, x, y, 13);
  return p;
}

struct Piece {
  const assets::Strip* strip;
  SurfacePoint (*shape)(double, double);
  double startScale, endScale, spinDeg, flipDeg, shift;
};

void drawPiece(Indexed& atlas, const Palette& pal, const Piece& pc) {
  const assets::Strip& s = *pc.strip;
  for (int k = 0; k < s.frames; ++k) {
    // t runs from 0 to 1 across the frames, which assumes at least two frames.
    const double t = static_cast<double>(k) / (s.frames - 1);
    // A negative cosine marks the backside, which is darkened. The squash never drops below 0.5,
    // so the piece never thins to a line.
    const double flip = fm::cos(fm::radians(pc.flipDeg * k));
    Placement pl;
    pl.cx = pl.cy = s.size / 2.0;
    pl.angleDeg = 20 + pc.spinDeg * k;
    pl.scale = fm::lerp(pc.startScale, pc.endScale, t);
    pl.squash = std::max(0.5, std::fabs(flip));
    pl.backside = flip < 0 ? 0.7 : 0.0;
    Layer cell = renderSurface(
        s.size, s.size, [&](double x, double y) { return pc.shape(x + pc.shift, y); }, pl);
    putSprite(atlas, s.x(k), s.y(k), cell, pal);
  }
}

}  // namespace

void drawWreck(Indexed& atlas, const Palette& pal) {
  const Piece pieces[5] = {
      {&assets::kWreck[0], hull, 0.95, 0.45, 47, 38, 2},
      {&assets::kWreck[1], engineBlock, 1.3, 0.5, -61, 52, 0},
      {&assets::kWreck[2], enginePart, 1.4, 0.3, 41, 45, 0},
      {&assets::kWreck[3], rod, 1.15, 0.3, -33, 40, 0},
      {&assets::kWreck[4], wingFragment, 0.9, 0.3, 37, 50, 0},
  };
  for (const Piece& p : pieces) drawPiece(atlas, pal, p);
}

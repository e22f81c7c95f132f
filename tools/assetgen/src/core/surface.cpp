/*
 * Shades a flat object given as a height field. renderSurface maps each supersampled screen point
 * into the object's plane, asks the SurfaceFn what lies there, estimates the normal from nearby
 * heights and lights it from a fixed direction. The distance helpers give signed distances to
 * segments and polygons.
 */
#include "core/surface.h"

#include <cmath>

#include "core/fmath.h"
#include "core/vec.h"

double segmentDistance(double x, double y, double ax, double ay, double bx, double by) {
  const double px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  // Projects onto the segment and clamps, so points beyond an end measure to that end.
  const double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  const double ex = px - dx * t, ey = py - dy * t;
  return std::sqrt(ex * ex + ey * ey);
}

double polygonDistance(const double (*p)[2], int n, double x, double y) {
  double d = 1e30;
  bool inside = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    d = std::min(d, segmentDistance(x, y, p[j][0], p[j][1], p[i][0], p[i][1]));
    // Crossing test: each edge that straddles the point's row and crosses it to the right of the
    // point flips inside.
    if ((p[i][1] > y) != (p[j][1] > y) &&
        x < (p[j][0] - p[i][0]) * (y - p[i][1]) / (p[j][1] - p[i][1]) + p[i][0])
      inside = !inside;
  }
  return inside ? -d : d;
}

Layer renderSurface(int w, int h, const SurfaceFn& fn, const Placement& pl, int ss) {
  const double a = fm::radians(pl.angleDeg);
  const double ca = fm::cos(a), sa = fm::sin(a);
  const double sx = pl.scale, sy = pl.scale * std::max(pl.squash, 0.02);
  const V3 light = lightDir();
  const V3 half = normalize(light + V3{0, 0, 1});
  const double eps = 0.35;
  return supersample(w, h, ss, [&](double px, double py) -> Rgba {
    // Screen to object: undo rotation, then scale.
    const double dx = px - pl.cx, dy = py - pl.cy;
    const double lx = (ca * dx + sa * dy) / sx, ly = (-sa * dx + ca * dy) / sy;
    const SurfacePoint p = fn(lx, ly);
    if (!p.inside) return {};
    auto height = [&](double x, double y) {
      const SurfacePoint q = fn(x, y);
      // Outside the shape the height is taken as 1.5 below, so the rim slopes away and catches
      // light.
      return q.inside ? q.height : p.height - 1.5;
    };
    const double gx = (height(lx + eps, ly) - height(lx - eps, ly)) / (2 * eps);
    const double gy = (height(lx, ly + eps) - height(lx, ly - eps)) / (2 * eps);
    // Gradient back to screen space: heights scale with the object, so only squash remains.
    const double ngx = gx, ngy = gy / std::max(pl.squash, 0.02);
    const double wx = ca * ngx - sa * ngy, wy = sa * ngx + ca * ngy;
    const V3 n = normalize({-wx, -wy, 1.0});
    double diffuse = std::max(0.0, dot(n, light));
    double specular = fm::pow(std::max(0.0, dot(n, half)), 28.0) * p.shine;
    const double under = fm::clamp01(pl.backside);
    diffuse *= 1.0 - 0.55 * under;
    specular *= 1.0 - under;
    // A flat point, normal (0,0,1), gets about 0.56 diffuse, so its colour is about 0.79 times
    // albedo plus glow and a faint highlight.
    Col c = p.albedo * (0.26 + 0.95 * diffuse) + Col{specular, specular, specular} + p.glow;
    return opaque(c);
  });
}

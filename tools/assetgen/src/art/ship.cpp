/*
 * Draws the fighter as a height field. shipPoint scales a point into design units, asks each
 * selected part whether it covers the point, and keeps the highest covering part through consider.
 * renderShip wraps shipPoint in a renderSurface shader with a heading placement and a glow
 * multiplier. drawShipStrip fills the ship strip with one frame per 10 degrees of heading.
 */
#include "art/ship.h"

#include <cmath>

#include "art/art.h"
#include "assets/atlas.h"
#include "core/fmath.h"

namespace {

// Design units; the whole design is shrunk by kFit so any heading fits a 64-pixel cell.
constexpr double kFit = 0.92;

// Twelve vertices, matching the count passed to polygonDistance, running from the nose at x=28 to
// the tail at x=-23.
const double kHullOutline[][2] = {{28, 0},     {22, 2.3},  {12, 4.3},  {0, 5.3},
                                  {-12, 5.6},  {-20, 4.8}, {-23, 0},   {-20, -4.8},
                                  {-12, -5.6}, {0, -5.3},  {12, -4.3}, {22, -2.3}};
// One wing (y > 0); the other is its mirror image.
const double kWing[][2] = {{7, 4.2}, {-7, 22.5}, {-14.5, 25.5}, {-18, 24}, {-15, 4.6}};

// Each nacelle is a capsule around y=±11.5 from x=-3 back to x=-23.5, with radius 4.3.
constexpr double kNacelleY = 11.5, kNacelleFront = -3, kNacelleBack = -23.5, kNacelleR = 4.3;

// A default Candidate is outside, so consider ignores it.
struct Candidate {
  bool inside = false;
  double height = -1;
  Col albedo;
  Col glow;
  double shine = 0.3;
};

// The first inside candidate is always taken, whatever its height; after that only a strictly
// higher one replaces it, so on a tie the part considered earlier wins.
void consider(SurfacePoint& best, const Candidate& c) {
  if (c.inside && (!best.inside || c.height > best.height)) {
    best.inside = true;
    best.height = c.height;
    best.albedo = c.albedo;
    best.glow = c.glow;
    best.shine = c.shine;
  }
}

Candidate fuselage(double x, double y) {
  const double d = polygonDistance(kHullOutline, 12, x, y);
  if (d > 0) return {};
  // The depth is 0 at the outline and the bulge reaches 1 at 5 units in; sqrt makes the edge rise
  // steeply. For example, d=-1.25 gives a bulge of 0.5 and a height of 5.5.
  const double bulge = std::sqrt(fm::clamp01(-d / 5.0));
  Col c = mix(rgb(150, 158, 174), rgb(198, 204, 216), bulge);
  // Panel seams across the spine.
  if (std::fabs(x - 3) < 0.35 || std::fabs(x + 11) < 0.35) c = c * 0.72;
  // Dark intake shadows beside the canopy.
  if (x > 0 && x < 5 && std::fabs(y) > 3.6) c = rgb(40, 44, 54);
  return {true, 4.0 + 3.0 * bulge, c, {}, 0.45};
}

Candidate canopy(double x, double y) {
  // Ellipse centred at x=12.5 with semi-axes 6.8 and 2.9; e is the squared normalised radius.
  const double ex = (x - 12.5) / 6.8, ey = y / 2.9;
  const double e = ex * ex + ey * ey;
  if (e > 1) return {};
  const double dome = std::sqrt(1 - e);
  // The blend weight falls towards the front: ex=-1 gives 1 (lightest) and ex=1 gives 0.1.
  Col c = mix(rgb(16, 30, 70), rgb(60, 110, 190), fm::clamp01(0.6 - ex * 0.5));
  return {true, 7.0 + 1.6 * dome, c, {}, 1.3};
}

Candidate wing(double x, double y) {
  const double ay = std::fabs(y);
  // Using |y| draws both wings from the single y>0 polygon.
  const double d = polygonDistance(kWing, 5, x, ay);
  if (d > 0) return {};
  const double bevel = fm::clamp01(-d / 2.2);
  Col c = rgb(132, 140, 156);
  // The order sets precedence: red tips win over the panel line, and the panel line wins over the
  // stripe.
  if (ay > 19.0)
    c = rgb(196, 44, 30);  // red wing tips
  else if (segmentDistance(x, ay, 3, 8.5, -13, 18) < 0.45)
    c = c * 0.62;  // panel line
  else if (ay > 15.5 && ay < 16.6)
    c = rgb(220, 224, 232);  // light stripe
  return {true, 1.0 + 1.3 * bevel, c, {}, 0.3};
}

Candidate nacelle(double x, double y) {
  const double ay = std::fabs(y);
  const double d = segmentDistance(x, ay, kNacelleFront, kNacelleY, kNacelleBack, kNacelleY);
  // Points behind kNacelleBack are cut off, which flattens the rear cap; the front cap stays
  // rounded.
  if (d > kNacelleR || x < kNacelleBack) return {};  // flat nozzle end
  // d never exceeds kNacelleR here, so the square root gets a value in 0..1 and the cross-section
  // is round.
  const double round = std::sqrt(1 - (d / kNacelleR) * (d / kNacelleR));
  Col c = rgb(92, 98, 112);
  if (x > kNacelleFront - 2.2 && x < kNacelleFront - 1.2) c = rgb(36, 38, 46);  // intake ring
  if (x < kNacelleBack + 2.5) c = rgb(58, 60, 68);                              // nozzle
  return {true, 2.5 + 3.2 * round, c, {}, 0.55};
}

// Exhaust flame just behind each nozzle.
Candidate engineGlow(double x, double y, double strength) {
  constexpr double kLength = 4.5;
  // The flame spans 0..4.5 units behind the nozzle. Its half-width narrows from 3.4 to 1.53 at the
  // far end.
  const double behind = kNacelleBack - x;
  if (behind < 0 || behind > kLength) return {};
  const double half = 3.4 * (1.0 - 0.55 * behind / kLength);
  const double across = std::fabs(std::fabs(y) - kNacelleY) / half;
  if (across > 1) return {};
  const double k = (1 - across * across) * (1 - 0.7 * behind / kLength);
  const Col hot = mix(rgb(40, 90, 255), rgb(220, 245, 255), k);
  // Height 0.5 is lower than every other part, so any part covering the point hides the flame. Its
  // near-black albedo leaves the glow term to supply the colour.
  return {true, 0.5, rgb(8, 12, 30), hot * (0.35 + 0.9 * k) * strength, 0.0};
}

}  // namespace

// Dividing by kFit reads the design larger than the output. The nose at design x=28 lands at
// 25.76, and the height is scaled back by the same factor.
SurfacePoint shipPoint(double x, double y, unsigned parts) {
  x /= kFit;
  y /= kFit;
  SurfacePoint best;
  if (parts & kWings) consider(best, wing(x, y));
  if (parts & kNacelles) consider(best, nacelle(x, y));
  if (parts & kFuselage) consider(best, fuselage(x, y));
  if (parts & kCanopy) consider(best, canopy(x, y));
  if (parts & kEngineGlow) consider(best, engineGlow(x, y, 1.0));
  best.height *= kFit;
  return best;
}

Layer renderShip(int size, double headingDeg, double scale, double glow) {
  Placement pl;
  pl.cx = pl.cy = size / 2.0;
  pl.angleDeg = headingDeg;
  pl.scale = scale;
  return renderSurface(
      size, size,
      [glow](double x, double y) {
        SurfacePoint p = shipPoint(x, y, kWholeShip);
        // Only the emissive term is scaled; the albedo and height are left unchanged.
        p.glow = p.glow * glow;
        return p;
      },
      pl);
}

void drawShipStrip(Indexed& atlas, const Palette& pal) {
  const assets::Strip& s = assets::kShip;
  // Frame k faces 10*k degrees at scale 1.
  for (int k = 0; k < s.frames; ++k)
    putSprite(atlas, s.x(k), s.y(k), renderShip(s.size, 10.0 * k, 1.0), pal);
}

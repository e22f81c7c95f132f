#include <cmath>
#include <vector>

#include "art/art.h"
#include "assets/atlas.h"
#include "core/fmath.h"
#include "core/noise.h"
#include "core/retouch.h"
#include "core/rng.h"
#include "core/surface.h"

namespace {

// Kept above row 58 of the cell: the glyph windows of the status panel overlap the bottom
// rows of the first explosion cells. The blast reaches its full 58 px by the second frame,
// so a rock hit reads at once, and stays that wide while it turns to smoke.
constexpr double kCentreX = 32, kCentreY = 28.5, kReach = 29.5;
constexpr int kFrames = 6;

// Per frame: the white-hot core, the fireball and how hot it still burns (1 white, 0 ash),
// the shock ring, and the smoke left behind.
struct Phase {
  double coreR, fireR, heat, ringR, ring, smoke;
};
const Phase kPhases[kFrames] = {
    {8, 13, 1.0, 12, 1.0, 0.0},    {8, 21, 0.85, 27.6, 0.95, 0.0}, {5, 24, 0.65, 27.3, 0.8, 0.3},
    {0, 24, 0.45, 27.6, 0.7, 0.6}, {0, 21, 0.22, 28, 0.2, 0.85},   {0, 17, 0.05, 28, 0.0, 1.0},
};

// White through yellow, orange and red: what the fire passes through as it cools. The hot
// end is brighter than 1 so the highlight roll-off leaves it white-yellow, not grey.
const Stop kHeat[] = {{0.0, {0.55, 0.16, 0.07}}, {0.3, {0.85, 0.24, 0.05}},
                      {0.55, {0.98, 0.5, 0.08}}, {0.75, {1.3, 0.9, 0.2}},
                      {0.9, {1.8, 1.6, 0.7}},    {1.0, {3.0, 3.0, 2.2}}};

struct Spark {
  double angle, speed, length;
};
struct Chunk {
  double angle, speed, size, spin, phase;
};
struct Puff {
  double angle, dist, size;
};

struct Debris {
  std::vector<Spark> sparks;
  std::vector<Chunk> chunks;
  std::vector<Puff> puffs;
};

Debris makeDebris() {
  Rng rng(0xB1A57);
  Debris d;
  for (int i = 0; i < 22; ++i)
    d.sparks.push_back({fm::kTwoPi * (i + rng.range(-0.35, 0.35)) / 22, rng.range(0.65, 1.0),
                        rng.range(2.5, 5.0)});
  for (int i = 0; i < 7; ++i)
    d.chunks.push_back({fm::kTwoPi * (i + rng.range(-0.3, 0.3)) / 7 + 0.4, rng.range(0.55, 0.9),
                        rng.range(2.2, 3.2), rng.range(-2.0, 2.0), rng.uniform()});
  for (int i = 0; i < 9; ++i)
    d.puffs.push_back(
        {fm::kTwoPi * (i + rng.range(-0.3, 0.3)) / 9, rng.range(0.35, 0.8), rng.range(0.8, 1.2)});
  return d;
}

Rgba layer(Col c, double a) { return {c * a, a}; }

Rgba shade(const Debris& deb, int frame, double x, double y) {
  const Phase& ph = kPhases[frame];
  const double t = frame / (kFrames - 1.0);
  const double dx = x - kCentreX, dy = y - kCentreY;
  const double r = std::sqrt(dx * dx + dy * dy);
  const double billow = fbm2(dx * 0.2 + frame * 2.3, dy * 0.2 - frame * 1.3, 3, 91);
  Rgba out;

  // Sparks streak outwards and cool from white to orange.
  if (frame < 5)
    for (const Spark& s : deb.sparks) {
      const double head = kReach * s.speed * fm::clamp01(0.45 + 2.2 * t);
      const double tail = head - s.length * (1.0 - 0.5 * t);
      const double ca = fm::cos(s.angle), sa = fm::sin(s.angle);
      const double d = segmentDistance(dx, dy, ca * tail, sa * tail, ca * head, sa * head);
      if (d < 0.7) out = over(out, layer(gradient(kHeat, 0.95 - 0.14 * frame), 1.0));
    }

  // The thin shock ring, torn into arcs as it weakens.
  if (ph.ring > 0) {
    const double ca = r > 0 ? dx / r : 1, sa = r > 0 ? dy / r : 0;
    const double gaps = fbm2(ca * 2.2 + 4, sa * 2.2, 3, 17);
    const double width = 1.1 + 0.4 * (1 - t);
    const double on = fm::smoothstep(-0.1, 0.2, gaps + ph.ring - 0.6);
    if (std::fabs(r - ph.ringR) < width && on > 0)
      out = over(out, layer(gradient(kHeat, 0.7 + 0.3 * ph.ring), on));
  }

  // Chunks of rock tumble outwards in front of the fire, lit on the side facing it.
  if (frame >= 1)
    for (const Chunk& c : deb.chunks) {
      const double dist = 5 + 22 * c.speed * fm::pow(t, 0.6);
      const double cx = fm::cos(c.angle) * dist, cy = fm::sin(c.angle) * dist;
      const double rot = c.phase * fm::kTwoPi + c.spin * frame;
      const double lx = dx - cx, ly = dy - cy;
      const double u = fm::cos(rot) * lx + fm::sin(rot) * ly;
      const double v = -fm::sin(rot) * lx + fm::cos(rot) * ly;
      const double size = c.size * (1.0 - 0.15 * t);
      if (std::fabs(u) + std::fabs(v) * 1.5 < size) {
        const double towardFire = -(lx * cx + ly * cy) / (dist * size + 1e-9);
        const Col rock = mix(rgb(132, 84, 48), rgb(214, 150, 92), fm::clamp01(0.5 + towardFire));
        const Col hot = gradient(kHeat, 0.6);
        out = over(out, layer(mix(rock, hot, 0.5 * fm::clamp01(ph.heat - 0.3)), 1.0));
      }
    }

  // White-hot core over the fireball.
  if (ph.coreR > 0) {
    const double q = r / ph.coreR;
    if (q < 1) out = over(out, layer(gradient(kHeat, 1.0 - 0.12 * q), fm::clamp01((1 - q) * 3)));
  }
  {
    const double warp = r + billow * 3.2;
    const double q = warp / ph.fireR;
    if (q < 1 && ph.heat > 0.04) {
      const double heat = ph.heat * (1.05 - 0.45 * q) + 0.15 * billow;
      // The fire thins from the middle once it has burnt out.
      const double body = fm::clamp01((1 - q) * 4) * fm::clamp01(ph.heat * 2.5 + 0.3 * billow);
      out = over(out, layer(gradient(kHeat, fm::clamp01(heat)), body));
    }
  }

  // Smoke puffs grow and thin out behind everything else.
  if (ph.smoke > 0)
    for (const Puff& p : deb.puffs) {
      const double dist = (10 + 10 * t) * p.dist + 5;
      const double px = dx - fm::cos(p.angle) * dist, py = dy - fm::sin(p.angle) * dist;
      const double size = (4 + 6 * ph.smoke) * p.size;
      // The last frame's smoke breaks up into clumps rather than fading evenly.
      const double tear = frame == 5 ? 0.35 * fbm2(dx * 0.25 + 7, dy * 0.25, 2, 53) : 0.0;
      const double q = std::sqrt(px * px + py * py) / size + billow * 0.35 - tear;
      if (q < 1) {
        const double a = fm::clamp01((1 - q) * 3) * fm::clamp01(ph.smoke * 1.6);
        // Dark greys, never near black: black is the key, and near-black reads as a hole.
        const Col grey = mix(rgb(124, 116, 108), rgb(82, 78, 74), fm::clamp01(0.5 - billow));
        out = over(out, layer(mix(gradient(kHeat, 0.2), grey, fm::clamp01(ph.smoke * 1.4)), a));
      }
    }

  // Nothing reaches the lower edge of the cell.
  const double keep =
      (1.0 - fm::smoothstep(56.5, 57.5, y)) * (1.0 - fm::smoothstep(kReach - 1, kReach, r));
  return {out.c * keep, out.a * keep};
}

}  // namespace

void drawExplosion(Indexed& atlas, const Palette& pal) {
  const assets::Strip& s = assets::kExplosion;
  const Debris debris = makeDebris();
  for (int k = 0; k < s.frames; ++k) {
    Layer cell =
        supersample(s.size, s.size, 4, [&](double x, double y) { return shade(debris, k, x, y); });
    cutCoverage(cell, 0xE4 + k);
    putSprite(atlas, s.x(k), s.y(k), cell, pal);
  }
}

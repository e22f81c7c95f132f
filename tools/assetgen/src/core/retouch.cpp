/*
 * Post-processing on a Layer in place: unpremultiply divides colour by coverage, sharpen applies
 * an unsharp mask read from an unchanged copy, and cutCoverage makes each pixel either opaque or
 * empty against a noisy threshold.
 */
#include "core/retouch.h"

#include <algorithm>

#include "core/noise.h"

void unpremultiply(Layer& l) {
  for (Rgba& p : l.px)
    if (p.a > 0) p.c = p.c * (1.0 / p.a);
}

void sharpen(Layer& l, double amount) {
  // Reads from a copy so pixels already sharpened do not feed their neighbours.
  const Layer src = l;
  for (int y = 0; y < l.h; ++y)
    for (int x = 0; x < l.w; ++x) {
      if (src.at(x, y).a <= 0) continue;
      Col sum;
      double n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if ((dx == 0 && dy == 0) || sx < 0 || sy < 0 || sx >= l.w || sy >= l.h) continue;
          const Rgba& q = src.at(sx, sy);
          if (q.a < 0.5) continue;
          // Edge neighbours weigh 1, diagonal ones 0.5; with amount 1, colour 0.6 and neighbour
          // mean 0.4 becomes 0.8.
          const double w = (dx == 0 || dy == 0) ? 1.0 : 0.5;
          sum = sum + q.c * w;
          n += w;
        }
      if (n == 0) continue;
      const Col c = src.at(x, y).c;
      l.at(x, y).c = c + (c - sum * (1.0 / n)) * amount;
      l.at(x, y).c = {std::max(0.0, l.at(x, y).c.r), std::max(0.0, l.at(x, y).c.g),
                      std::max(0.0, l.at(x, y).c.b)};
    }
}

void cutCoverage(Layer& l, uint32_t seed) {
  for (int y = 0; y < l.h; ++y)
    for (int x = 0; x < l.w; ++x) {
      Rgba& p = l.at(x, y);
      // fbm2 lies in -1..1, so the threshold ranges over 0.2..0.8.
      const double threshold = 0.5 + 0.3 * fbm2(x * 0.3, y * 0.3, 2, seed);
      if (p.a > threshold) {
        p.c = p.c * (1.0 / p.a);
        p.a = 1;
      } else {
        p = {};
      }
    }
}

/*
 * Value noise: each integer lattice point is hashed with the seed into a pseudo-random value in
 * -1..1, and noise2 and noise3 blend the surrounding corners with a quintic fade. fbm2 and fbm3
 * add octaves at about twice the frequency and half the amplitude each, each octave on its own
 * seed, then divide by the summed amplitudes so the result stays within -1..1.
 */
#include "core/noise.h"

#include <cmath>

namespace {

uint32_t hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
// The three coordinates are chained through the hash, innermost z with the seed, so changing any
// one changes the value; negative coordinates wrap to large unsigned ones. The top 24 bits map
// exactly onto -1..1: 0 gives -1, 16777215 gives 1.
double lattice(int x, int y, int z, uint32_t seed) {
  const uint32_t h = hash(static_cast<uint32_t>(x) * 0x8da6b343U ^
                          hash(static_cast<uint32_t>(y) * 0xd8163841U ^
                               hash(static_cast<uint32_t>(z) * 0xcb1ab31fU ^ seed)));
  return (h >> 8) * (2.0 / 16777215.0) - 1.0;
}
// Zero slope at 0 and 1 keeps cell borders free of creases; fade(0.5) is 0.5.
double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
double lerp(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

double noise3(double x, double y, double z, uint32_t seed) {
  // Floor, not truncation, so x = -0.25 lies in cell -1 with fraction 0.75.
  const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
  const double u = fade(x - fx), v = fade(y - fy), w = fade(z - fz);
  auto L = [&](int dx, int dy, int dz) { return lattice(ix + dx, iy + dy, iz + dz, seed); };
  return lerp(lerp(lerp(L(0, 0, 0), L(1, 0, 0), u), lerp(L(0, 1, 0), L(1, 1, 0), u), v),
              lerp(lerp(L(0, 0, 1), L(1, 0, 1), u), lerp(L(0, 1, 1), L(1, 1, 1), u), v), w);
}

double noise2(double x, double y, uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const double u = fade(x - fx), v = fade(y - fy);
  auto L = [&](int dx, int dy) { return lattice(ix + dx, iy + dy, 0, seed); };
  return lerp(lerp(L(0, 0), L(1, 0), u), lerp(L(0, 1), L(1, 1), u), v);
}

double fbm2(double x, double y, int octaves, uint32_t seed) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * noise2(x, y, seed + o * 7919U);
    norm += amp;
    x = x * 2.03 + 17.1;
    y = y * 2.03 - 9.7;
    amp *= 0.5;
  }
  return sum / norm;
}

double fbm3(double x, double y, double z, int octaves, uint32_t seed) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * noise3(x, y, z, seed + o * 7919U);
    norm += amp;
    x = x * 2.03 + 17.1;
    y = y * 2.03 - 9.7;
    z = z * 2.03 + 3.3;
    amp *= 0.5;
  }
  return sum / norm;
}

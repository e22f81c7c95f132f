#include "core/palette.h"

#include <cmath>
#include <stdexcept>

namespace {

struct Ramp {
  int count;
  std::vector<Rgb8> anchors;
};

// Ramps for every material the art uses; counts sum to 255 (entry 0 is black).
const std::vector<Ramp>& ramps() {
  static const std::vector<Ramp> r = {
      // neutral greys up to white (moons, frames, metal)
      {36, {{5, 5, 5}, {40, 40, 41}, {100, 100, 102}, {170, 170, 172}, {255, 255, 255}}},
      // cool blue-grey metal (ship hull)
      {22, {{7, 8, 12}, {38, 44, 56}, {92, 102, 120}, {158, 168, 186}, {222, 228, 238}}},
      // orange-brown rock
      {34,
       {{10, 6, 3}, {42, 23, 11}, {96, 55, 26}, {160, 97, 50}, {212, 156, 98}, {244, 214, 168}}},
      // desaturated brown-grey (rock shadows, smoke)
      {14, {{12, 10, 9}, {48, 42, 38}, {96, 86, 78}, {150, 140, 130}}},
      // fire: deep red to yellow-white
      {28,
       {{36, 6, 1}, {110, 26, 2}, {196, 70, 6}, {242, 138, 22}, {255, 206, 64}, {255, 244, 176}}},
      // blues: navy to blue-white (nebula, light rings, glass)
      {42,
       {{2, 4, 14},
        {6, 14, 42},
        {16, 38, 96},
        {40, 86, 170},
        {96, 150, 230},
        {180, 214, 255},
        {236, 244, 255}}},
      // violet tint for the nebula
      {10, {{14, 6, 24}, {48, 24, 80}, {104, 70, 160}, {170, 140, 220}}},
      // greens (text, glowing core)
      {26, {{2, 14, 2}, {6, 60, 10}, {12, 130, 22}, {30, 200, 40}, {0, 255, 0}, {150, 255, 150}}},
      // reds (weapon, markings)
      {18, {{22, 3, 3}, {80, 10, 8}, {156, 22, 16}, {222, 52, 38}, {255, 136, 112}}},
      // cyan engine glow
      {10, {{4, 20, 26}, {20, 90, 110}, {70, 190, 220}, {190, 245, 255}}},
      // dark warm browns (crate wood)
      {15, {{14, 8, 4}, {58, 34, 16}, {118, 74, 38}, {176, 126, 74}}},
  };
  return r;
}

Rgb8 interpolate(const std::vector<Rgb8>& a, double t) {
  const double pos = t * (a.size() - 1);
  const size_t i = std::min(static_cast<size_t>(pos), a.size() - 2);
  const double f = pos - i;
  auto ch = [&](uint8_t p, uint8_t q) {
    return static_cast<uint8_t>(std::floor(p + (q - p) * f + 0.5));
  };
  return {ch(a[i].r, a[i + 1].r), ch(a[i].g, a[i + 1].g), ch(a[i].b, a[i + 1].b)};
}

// The title picture's colour mapping treats these greys specially, so they must not occur.
bool reserved(Rgb8 c) {
  return c == Rgb8{0, 0, 0} || c == Rgb8{128, 128, 128} || c == Rgb8{192, 192, 192};
}

int distance(Rgb8 a, Rgb8 b) {
  // "Redmean" weighting: cheap and close enough to perceived difference.
  const int rm = (a.r + b.r) / 2;
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return ((512 + rm) * dr * dr >> 8) + 4 * dg * dg + ((767 - rm) * db * db >> 8);
}

const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

uint8_t to8(double v) {
  return static_cast<uint8_t>(std::clamp(std::floor(v * 255.0 + 0.5), 0.0, 255.0));
}

}  // namespace

Palette::Palette() {
  int n = 1;
  for (const Ramp& ramp : ramps())
    for (int i = 0; i < ramp.count; ++i) {
      Rgb8 c = interpolate(ramp.anchors,
                           ramp.count == 1 ? 0.0 : static_cast<double>(i) / (ramp.count - 1));
      // Nudge duplicates and reserved colours to a neighbour so every entry is distinct.
      for (int tries = 0; tries < 64; ++tries) {
        bool clash = reserved(c);
        for (int k = 0; k < n && !clash; ++k) clash = entries_[k] == c;
        if (!clash) break;
        c.b = static_cast<uint8_t>(c.b < 250 ? c.b + 1 : c.b - 3);
        if (tries % 2) c.r = static_cast<uint8_t>(c.r < 250 ? c.r + 1 : c.r - 2);
      }
      if (n >= 256) throw std::logic_error("palette ramps exceed 255 entries");
      entries_[n++] = c;
    }
  if (n != 256) throw std::logic_error("palette ramps must fill 255 entries");
  for (int i = 0; i < 256; ++i)
    if (entries_[i] == Rgb8{255, 255, 255}) white_ = i;
}

const Palette& Palette::shared() {
  static const Palette p;
  return p;
}

Col Palette::colour(uint8_t index) const {
  const Rgb8 e = entries_[index];
  return rgb(e.r, e.g, e.b);
}

uint8_t Palette::search(Rgb8 c, Pick pick) const {
  int best = -1, bestD = 0;
  for (int i = (pick == Pick::Any ? 0 : 1); i < 256; ++i) {
    if (pick == Pick::NoBlackNoWhite && i == white_) continue;
    const int d = distance(c, entries_[i]);
    if (best < 0 || d < bestD) best = i, bestD = d;
  }
  return static_cast<uint8_t>(best);
}

uint8_t Palette::nearest(Col c, Pick pick) const {
  const Rgb8 q{to8(c.r), to8(c.g), to8(c.b)};
  auto& cache = cache_[static_cast<int>(pick)];
  if (cache.empty()) cache.assign(1 << 24, -1);
  const size_t key = (static_cast<size_t>(q.r) << 16) | (q.g << 8) | q.b;
  if (cache[key] < 0) cache[key] = search(q, pick);
  return static_cast<uint8_t>(cache[key]);
}

uint8_t Palette::dithered(Col c, int x, int y, Pick pick) const {
  const double l = std::max({c.r, c.g, c.b});
  const double amp = std::min(0.03, l * 0.5);
  const double o = ((kBayer[y & 3][x & 3] + 0.5) / 16.0 - 0.5) * amp;
  return nearest({c.r + o, c.g + o, c.b + o}, pick);
}

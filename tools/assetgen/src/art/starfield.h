#pragma once
#include <cstdint>
#include <vector>

#include "core/color.h"

// Additive star light on a w x h grid of colours.
struct StarField {
  int w, h;
  std::vector<Col> light;
  double brightness(int x, int y) const { return luma(light[static_cast<size_t>(y) * w + x]); }
};

// count stars: mostly faint pin-points, some brighter with a soft glow, a few tinted.
StarField makeStars(int w, int h, int count, uint32_t seed, double strength);

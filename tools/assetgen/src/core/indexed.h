#pragma once
#include <cstdint>
#include <vector>

#include "core/layer.h"
#include "core/palette.h"

// An 8-bit picture over a colour table, top row first.
struct Indexed {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  std::array<Rgb8, 256> palette{};
  Indexed(int width, int height, const Palette& pal)
      : w(width), h(height), px(static_cast<size_t>(width) * height, 0), palette(pal.entries()) {}
  uint8_t& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  uint8_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

// Below this coverage a sprite pixel stays transparent (index 0).
constexpr double kCoverageCut = 0.22;

// A sprite cell: covered pixels take the nearest non-black entry (so they stay visible
// against the transparent key), the rest stay index 0, including the bottom-left key pixel.
void putSprite(Indexed& dst, int x0, int y0, const Layer& sprite, const Palette& pal);

// Opaque copy over black; dithered where asked.
void putOpaque(Indexed& dst, int x0, int y0, const Layer& src, const Palette& pal, Pick pick,
               bool dither);

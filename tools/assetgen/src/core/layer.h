#pragma once
#include <vector>

#include "core/color.h"

// A premultiplied RGBA picture at final resolution.
struct Layer {
  int w = 0, h = 0;
  std::vector<Rgba> px;
  Layer() = default;
  Layer(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height) {}
  Rgba& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  const Rgba& at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

// Renders with ss x ss samples per pixel (a regular grid, so results are reproducible).
// The shader gets pixel-space coordinates and returns premultiplied colour.
template <class Shader>
Layer supersample(int w, int h, int ss, Shader&& shader) {
  Layer out(w, h);
  const double inv = 1.0 / (ss * ss);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba acc;
      for (int j = 0; j < ss; ++j)
        for (int i = 0; i < ss; ++i) {
          const Rgba s = shader(x + (i + 0.5) / ss, y + (j + 0.5) / ss);
          acc.c = acc.c + s.c;
          acc.a += s.a;
        }
      out.at(x, y) = {acc.c * inv, acc.a * inv};
    }
  return out;
}

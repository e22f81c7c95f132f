/*
 * Colour arithmetic on doubles. Col supports blending and scaling, Rgba composites premultiplied
 * colour with over, and gradient interpolates between ordered stops.
 */
#pragma once
#include <algorithm>

// Colours are display-referred RGB in 0..1.
struct Col {
  double r = 0, g = 0, b = 0;
};
inline Col operator+(Col a, Col b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Col operator-(Col a, Col b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Col operator*(Col a, double s) { return {a.r * s, a.g * s, a.b * s}; }
inline Col operator*(Col a, Col b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Col mix(Col a, Col b, double t) { return a + (b - a) * t; }
inline Col rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
inline double luma(Col c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }
inline Col clampCol(Col c) {
  return {std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0)};
}
// Soft roll-off instead of hard clipping so bright glows keep their hue.
inline Col tonemap(Col c) {
  auto f = [](double v) {
    // The curve is linear up to 0.8 and then approaches 1 asymptotically. For example, 1.0 maps to
    // 0.9.
    return v <= 0.8 ? v : 0.8 + 0.2 * (1.0 - 1.0 / (1.0 + (v - 0.8) * 5.0));
  };
  return {f(c.r), f(c.g), f(c.b)};
}

// Premultiplied colour with coverage.
struct Rgba {
  Col c;
  double a = 0;
};
inline Rgba opaque(Col c) { return {c, 1.0}; }
inline Rgba over(Rgba top, Rgba under) {
  // Because colour is premultiplied, the layer underneath is scaled by the top layer's remaining
  // transparency, and the two are added.
  return {top.c + under.c * (1.0 - top.a), top.a + under.a * (1.0 - top.a)};
}

// Multi-point gradient lookup.
struct Stop {
  double t;
  Col c;
};
template <size_t N>
Col gradient(const Stop (&stops)[N], double t) {
  // Stops must be in ascending order, and values beyond either end clamp to the end colours. Two
  // equal stops give a hard step: the segment between them is never reached, so there is no
  // division by zero.
  if (t <= stops[0].t) return stops[0].c;
  for (size_t i = 1; i < N; ++i)
    if (t <= stops[i].t)
      return mix(stops[i - 1].c, stops[i].c, (t - stops[i - 1].t) / (stops[i].t - stops[i - 1].t));
  return stops[N - 1].c;
}

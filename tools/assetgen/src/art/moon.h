#pragma once
#include <cstdint>
#include <vector>

#include "core/color.h"
#include "core/vec.h"

// A grey cratered sphere lit from the top-left, for backgrounds.
class Moon {
 public:
  // seas: how much darker the plains are than the highlands.
  Moon(double cx, double cy, double radius, uint32_t seed, int craters, double brightness,
       double seas = 0.28);
  double cx() const { return cx_; }
  double cy() const { return cy_; }
  double radius() const { return r_; }
  // Coverage-weighted colour of one sample point (premultiplied).
  Rgba shade(double x, double y) const;

 private:
  struct Crater {
    V3 centre;
    double size;  // 1 - cos(angular radius)
    double depth;
  };
  double height(V3 q) const;
  double albedo(V3 q) const;
  // Height and albedo tabulated on a screen grid (kRes points per pixel): shading samples
  // the disc many times, and each evaluation walks every crater.
  double gridValue(const std::vector<double>& g, double x, double y) const;
  static constexpr int kRes = 2;
  int gridSize_ = 0;
  std::vector<double> heights_, albedos_;

  double cx_, cy_, r_, brightness_, seas_;
  uint32_t seed_;
  std::vector<Crater> craters_;
};

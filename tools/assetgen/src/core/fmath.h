#pragma once
#include <algorithm>
#include <cmath>

// libm's transcendental functions differ between library versions and CPU-specific code
// paths, and the assets must come out byte-identical everywhere. These use only IEEE-exact
// operations (+ - * / sqrt floor), so every build host computes the same bits.
namespace fm {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

double sin(double x);
double cos(double x);
double exp(double x);
double log(double x);
double pow(double base, double e);
double atan2(double y, double x);

inline double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
inline double smoothstep(double e0, double e1, double v) {
  const double t = clamp01((v - e0) / (e1 - e0));
  return t * t * (3.0 - 2.0 * t);
}
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
inline double radians(double deg) { return deg * kPi / 180.0; }

}  // namespace fm

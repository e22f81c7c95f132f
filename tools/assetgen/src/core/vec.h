/*
 * Small 3D vector arithmetic, a row-major 3x3 rotation matrix that applies itself or its transpose
 * to a vector, and the fixed light direction used for shading.
 */
#pragma once
#include <cmath>

struct V3 {
  double x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(V3 a) { return std::sqrt(dot(a, a)); }
inline V3 normalize(V3 a) {
  const double l = length(a);
  // A zero vector normalises to (0,0,1) instead of dividing by zero.
  return l > 0 ? a * (1.0 / l) : V3{0, 0, 1};
}

// Row-major 3x3 rotation.
struct M3 {
  double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  V3 apply(V3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
  // Multiplies by the transpose, which for a rotation is its inverse.
  V3 applyT(V3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
  }
};
M3 rotationAbout(V3 axis, double radians);
M3 operator*(const M3& a, const M3& b);

// Screen space has y pointing down; the light comes from the top-left, towards the viewer.
inline V3 lightDir() { return normalize({-0.55, -0.62, 0.56}); }

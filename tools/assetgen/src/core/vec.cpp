/*
 * Builds rotation matrices about an arbitrary axis and composes them; the axis is normalised
 * first, so any nonzero length works, and (a * b).apply(v) equals a.apply(b.apply(v)).
 */
#include "core/vec.h"

#include "core/fmath.h"

M3 rotationAbout(V3 axis, double radians) {
  axis = normalize(axis);
  const double c = fm::cos(radians), s = fm::sin(radians), t = 1 - c;
  M3 r;
  r.m[0][0] = t * axis.x * axis.x + c;
  r.m[0][1] = t * axis.x * axis.y - s * axis.z;
  r.m[0][2] = t * axis.x * axis.z + s * axis.y;
  r.m[1][0] = t * axis.x * axis.y + s * axis.z;
  r.m[1][1] = t * axis.y * axis.y + c;
  r.m[1][2] = t * axis.y * axis.z - s * axis.x;
  r.m[2][0] = t * axis.x * axis.z - s * axis.y;
  r.m[2][1] = t * axis.y * axis.z + s * axis.x;
  r.m[2][2] = t * axis.z * axis.z + c;
  return r;
}

M3 operator*(const M3& a, const M3& b) {
  M3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
  return r;
}

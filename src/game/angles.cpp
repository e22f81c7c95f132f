#include "game/angles.h"

#include <cmath>
#include <numbers>

namespace game {

namespace {

double Radians(int row, int column) {
  return (row + column / 10.0) / 360.0 * 2.0 * std::numbers::pi;
}

double Lookup(const TAngleTable& table, double a) {
  long long n = static_cast<long long>(std::trunc(a));
  while (n > 360) n -= 360;
  const double frac = a - std::trunc(a);
  int column = static_cast<int>(std::nearbyint(frac * 10));
  // A fraction of .95 and above rounds to ten tenths: read the last column.
  if (column > 9) column = 9;
  return table[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(column)];
}

}  // namespace

void BuildCosTable() {
  for (int r = 0; r < 360; ++r)
    for (int c = 0; c < 10; ++c) CosTable[r][c] = std::cos(Radians(r, c));
}

void BuildSinTable() {
  for (int r = 0; r < 360; ++r)
    for (int c = 0; c < 10; ++c) SinTable[r][c] = std::sin(Radians(r, c));
}

double CosDeg(double a) { return Lookup(CosTable, a); }
double SinDeg(double a) { return Lookup(SinTable, a); }

TIntPair HeadingVector(int h, double length) {
  const double a = 450 - 10 * h;
  return {static_cast<int>(std::trunc(SinDeg(a) * length)),
          static_cast<int>(std::trunc(CosDeg(a) * length))};
}

TIntPair MuzzlePoint(int cx, int cy, int rx, int ry, int ox, int oy, int offset, int h) {
  const double a = 10 * h + 90 + offset;
  // nearbyint rounds halves to even under the default rounding mode.
  const double x = std::nearbyint(cx - rx * CosDeg(a) + rx * SinDeg(a));
  const double y = std::nearbyint(cy - ry * SinDeg(a) - ry * CosDeg(a));
  return {static_cast<int>(x) - ox, static_cast<int>(y) - oy};
}

int AngleTo(int dx, int dy) {
  double theta = 0;
  if (dx == 0) {
    // The target straight above gives 90, straight below 270; a zero
    // vector has no bearing and gives 0.
    if (dy < 0)
      theta = 90;
    else if (dy > 0)
      theta = 270;
    else
      return 0;
  } else {
    const double t = std::atan(static_cast<double>(dy) / dx) * 180.0 / std::numbers::pi;
    if (dx > 0)
      theta = 180 + t;  // dy = 0 included: straight left gives 180
    else if (dy > 0)
      theta = 360 + t;
    else
      theta = t;
  }
  return static_cast<int>(std::nearbyint(360 - theta));
}

bool PointInRect(int x, int y, const platform::TRect& r) {
  return r.Left < x && x < r.Right && r.Top < y && y < r.Bottom;
}

}  // namespace game

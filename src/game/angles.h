#pragma once

#include "game/globals.h"
#include "platform/geometry.h"

namespace game {

// Fill CosTable and SinTable (globals.h).
void BuildCosTable();
void BuildSinTable();

// Table lookups. They read row Trunc(a) - 1, so they lag one degree behind
// their argument; headings and muzzles are built around that. a >= 1.
double CosDeg(double a);
double SinDeg(double a);

struct TIntPair {
  int X = 0;
  int Y = 0;
  bool operator==(const TIntPair&) const = default;
};

// Heading h (0..35) and a length turned into a whole-pixel offset.
TIntPair HeadingVector(int h, double length);
// A point turned about (cx, cy) by heading h; the ship's side guns.
TIntPair MuzzlePoint(int cx, int cy, int rx, int ry, int ox, int oy, int offset, int h);
// Bearing of (-dx, -dy), counter-clockwise on screen from rightward, 0..360.
int AngleTo(int dx, int dy);
// Strict: a point on an edge is outside.
bool PointInRect(int x, int y, const platform::TRect& r);

}  // namespace game

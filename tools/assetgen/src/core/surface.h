#pragma once
#include <functional>

#include "core/color.h"
#include "core/layer.h"

// A flat object seen from above as a height field: what lies at a point of its own plane.
struct SurfacePoint {
  bool inside = false;
  double height = 0;  // in object pixels
  Col albedo;
  Col glow;            // emitted light, unaffected by shading
  double shine = 0.3;  // specular strength
};
using SurfaceFn = std::function<SurfacePoint(double x, double y)>;

// Where and how an object lies on the picture. The object's +x axis points angleDeg
// clockwise from screen right; squash < 1 foreshortens its y axis (a tumbling piece).
struct Placement {
  double cx = 0, cy = 0;
  double angleDeg = 0;
  double scale = 1;
  double squash = 1;
  double backside = 0;  // 0..1: how far the piece has turned its underside to the viewer
};

// Lit from the top-left, whatever the placement, so all sprites agree.
Layer renderSurface(int w, int h, const SurfaceFn& fn, const Placement& pl, int ss = 4);

// Signed distance to a polygon (negative inside).
double polygonDistance(const double (*pts)[2], int n, double x, double y);
double segmentDistance(double x, double y, double ax, double ay, double bx, double by);

#pragma once
#include "core/layer.h"
#include "core/surface.h"

// The fighter's parts, so wreck pieces can reuse the same drawing.
enum ShipPart : unsigned {
  kFuselage = 1,
  kWings = 2,
  kNacelles = 4,
  kCanopy = 8,
  kEngineGlow = 16,
  kWholeShip = 31,
};

// The design pointing along +x, centred on the origin, sized for a 64-pixel cell at scale 1.
SurfacePoint shipPoint(double x, double y, unsigned parts);

// Heading in degrees clockwise from screen right.
Layer renderShip(int size, double headingDeg, double scale, double glow = 1.0);

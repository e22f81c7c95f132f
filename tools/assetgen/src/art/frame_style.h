#pragma once
#include <string>

#include "core/font.h"
#include "core/layer.h"

// The grey bevelled frame shared by the banners, the speed label and the dialog pictures.
void paintFrame(Layer& dst, int x0, int y0, int w, int h, int width);

// Paints the mask into the box (x0,y0)-(x1,y1) of dst, stretched to fill it, with a
// vertical gradient from top to bottom colour.
void paintText(Layer& dst, const Mask& m, double x0, double y0, double x1, double y1, Col top,
               Col bottom);

// Fits text into a box so that it looks right after the picture is stretched by
// (showScaleX, showScaleY) on screen; returns the box used.
struct Box {
  double x0, y0, x1, y1;
};
Box fitText(const Mask& m, Box room, double showScaleX, double showScaleY);

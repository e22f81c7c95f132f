#pragma once
#include <string>
#include <vector>

// Grey coverage map (0..1).
struct Mask {
  int w = 0, h = 0;
  std::vector<double> v;
  Mask() = default;
  Mask(int width, int height) : w(width), h(height), v(static_cast<size_t>(width) * height, 0.0) {}
  double at(int x, int y) const {
    return x < 0 || y < 0 || x >= w || y >= h ? 0.0 : v[static_cast<size_t>(y) * w + x];
  }
  double& ref(int x, int y) { return v[static_cast<size_t>(y) * w + x]; }
  // Bilinear sample in mask pixels, (0,0) being the top-left pixel's corner.
  double sample(double x, double y) const;
  // Box average over a source-space rectangle (used to shrink text drawn large).
  double area(double x0, double y0, double x1, double y1) const;
};

namespace fonts {
const char* const kSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}  // namespace fonts

// Unhinted outlines so the result does not depend on a hinter's version; callers render
// large and shrink. The mask is cropped to the ink.
Mask renderText(const std::string& fontPath, const std::string& text, int pixelSize,
                double tracking = 0.0);

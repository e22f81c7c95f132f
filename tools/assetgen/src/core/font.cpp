/*
 * Rasterises text with FreeType and holds the sampling helpers for the resulting coverage mask.
 * renderText loads each glyph unhinted, places it on a fractional pen that moves by kerning,
 * advance and tracking, and keeps the glyphs that have ink. It then sums them into one mask
 * cropped to their bounding box. Library and Face release FreeType on every exit, including
 * throws; Face is declared after Library, so it is destroyed first.
 */
#include "core/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

double Mask::sample(double x, double y) const {
  // Shifting by half a pixel puts the samples on pixel centres; at() returns 0 outside the mask,
  // so the edges fade out.
  x -= 0.5;
  y -= 0.5;
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const double u = x - fx, t = y - fy;
  return (at(ix, iy) * (1 - u) + at(ix + 1, iy) * u) * (1 - t) +
         (at(ix, iy + 1) * (1 - u) + at(ix + 1, iy + 1) * u) * t;
}

double Mask::area(double x0, double y0, double x1, double y1) const {
  // Integrate over whole and partial source pixels.
  double sum = 0, total = 0;
  for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y) {
    // wy is the vertical overlap of this source row with the rectangle; it is fractional at the
    // ends.
    const double wy = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
    for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
      const double wx = std::min<double>(x + 1, x1) - std::max<double>(x, x0);
      sum += at(x, y) * wx * wy;
      total += wx * wy;
    }
  }
  // An empty rectangle returns 0.
  return total > 0 ? sum / total : 0.0;
}

namespace {

struct Library {
  FT_Library lib = nullptr;
  Library() {
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType init failed");
  }
  ~Library() { FT_Done_FreeType(lib); }
};

struct Face {
  FT_Face face = nullptr;
  Face(FT_Library lib, const std::string& path) {
    if (FT_New_Face(lib, path.c_str(), 0, &face))
      throw std::runtime_error("cannot open font " + path);
  }
  ~Face() { FT_Done_Face(face); }
};

struct Ink {
  int x, y;
  Mask glyph;
};

}  // namespace

Mask renderText(const std::string& fontPath, const std::string& text, int pixelSize,
                double tracking) {
  Library lib;
  Face f(lib.lib, fontPath);
  FT_Set_Pixel_Sizes(f.face, 0, pixelSize);
  std::vector<Ink> inks;
  double pen = 0;
  FT_UInt prev = 0;
  int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
  // Each byte is looked up as its own character code.
  for (unsigned char ch : text) {
    const FT_UInt gi = FT_Get_Char_Index(f.face, ch);
    // Kerning is applied only when both glyph indices are non-zero. FreeType's 26.6 fixed-point
    // values are divided by 64.
    if (prev && gi) {
      FT_Vector k;
      FT_Get_Kerning(f.face, prev, gi, FT_KERNING_UNFITTED, &k);
      pen += k.x / 64.0;
    }
    if (FT_Load_Glyph(f.face, gi, FT_LOAD_NO_HINTING | FT_LOAD_RENDER))
      throw std::runtime_error("glyph load failed");
    const FT_GlyphSlot g = f.face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    // The pen is rounded to whole pixels for each glyph. y=-bitmap_top puts the baseline at y=0,
    // with rows running downward.
    Ink ink{static_cast<int>(std::floor(pen + 0.5)) + g->bitmap_left, -g->bitmap_top,
            Mask(bm.width, bm.rows)};
    for (unsigned y = 0; y < bm.rows; ++y)
      for (unsigned x = 0; x < bm.width; ++x)
        ink.glyph.ref(x, y) = bm.buffer[y * bm.pitch + x] / 255.0;
    // Empty bitmaps, such as spaces, still advance the pen but leave the bounds untouched.
    if (bm.width && bm.rows) {
      minX = std::min(minX, ink.x);
      minY = std::min(minY, ink.y);
      maxX = std::max(maxX, ink.x + static_cast<int>(bm.width));
      maxY = std::max(maxY, ink.y + static_cast<int>(bm.rows));
      inks.push_back(std::move(ink));
    }
    pen += g->advance.x / 64.0 + tracking;
    prev = gi;
  }
  if (inks.empty()) return Mask();
  Mask out(maxX - minX, maxY - minY);
  for (const Ink& ink : inks)
    for (int y = 0; y < ink.glyph.h; ++y)
      for (int x = 0; x < ink.glyph.w; ++x) {
        double& d = out.ref(ink.x - minX + x, ink.y - minY + y);
        // Overlapping glyphs add their coverage, capped at 1.
        d = std::min(1.0, d + ink.glyph.at(x, y));
      }
  return out;
}

/*
 * Converts float layers into palette indices in an Indexed atlas. putSprite keeps index 0 wherever
 * coverage is low; putOpaque maps every pixel, either to the nearest colour or by dithering.
 */
#include "core/indexed.h"

void putSprite(Indexed& dst, int x0, int y0, const Layer& sprite, const Palette& pal) {
  for (int y = 0; y < sprite.h; ++y)
    for (int x = 0; x < sprite.w; ++x) {
      const Rgba& p = sprite.at(x, y);
      uint8_t idx = 0;
      // The colour is matched as stored, premultiplied and tonemapped.
      if (p.a >= kCoverageCut) idx = pal.nearest(tonemap(p.c), Pick::NoBlack);
      dst.at(x0 + x, y0 + y) = idx;
    }
  // Forces the bottom-left key pixel to 0 even when the sprite covers it.
  dst.at(x0, y0 + sprite.h - 1) = 0;
}

void putOpaque(Indexed& dst, int x0, int y0, const Layer& src, const Palette& pal, Pick pick,
               bool dither) {
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) {
      const Col c = tonemap(src.at(x, y).c);
      // Dithering is keyed to atlas coordinates, so the pattern runs continuously across
      // neighbouring cells.
      dst.at(x0 + x, y0 + y) =
          dither ? pal.dithered(c, x0 + x, y0 + y, pick) : pal.nearest(c, pick);
    }
}

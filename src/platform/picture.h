#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace platform {

// An 8-bit picture as stored: colour table plus indices, kept so that
// colour-table entries can still be remapped before it is turned into pixels.
struct TPalettedImage {
  int Width = 0;
  int Height = 0;
  std::array<TColor, 256> Palette{};
  std::vector<std::uint8_t> Indices;  // top-down rows

  TBitmap ToBitmap() const;
};

// Decodes an uncompressed 8-bit BMP; throws std::runtime_error on anything else.
TPalettedImage DecodeBmp8(std::span<const std::uint8_t> file);
// The same picture straight as pixels, for pictures whose colours stay as stored.
TBitmap DecodeBmp8Bitmap(std::span<const std::uint8_t> file);

// A picture holder: a bitmap that is never shown itself.
struct TImage {
  TBitmap Bitmap;
  // Its cells as sprites, for drawing them 1:1 with the key left out.
  mutable TSpriteSheet Sprites;
};

}  // namespace platform

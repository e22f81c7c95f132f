#pragma once

#include <string>

#include "platform/bitmap.h"

namespace app {

// Writes the bitmap as a 24-bit BMP file; throws std::runtime_error on failure.
void WriteBmp24(const std::string& path, const platform::TBitmap& bitmap);

}  // namespace app

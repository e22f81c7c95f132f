#pragma once

#include <string>

#include "platform/bitmap.h"

namespace app {

// Writes the bitmap as a 24-bit BMP file, through a temporary file in the
// same folder renamed into place, so `path` is either whole or not there.
// Throws std::runtime_error naming the file and why.
void WriteBmp24(const std::string& path, const platform::TBitmap& bitmap);

// Creates the folder if need be and makes sure a file can be written in
// it; throws std::runtime_error saying why not, without the name.
void PrepareFramesDir(const std::string& dir);

}  // namespace app

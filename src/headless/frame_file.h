#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace app {

// Writes the bitmap as a 24-bit BMP file, through a temporary file in the
// same folder renamed into place, so `path` is either whole or not there.
// Throws std::runtime_error naming the file and why.
void WriteBmp24(const std::string& path, const platform::TBitmap& bitmap);

// Where the frame of `tick` goes in `dir`.
std::string FramePath(const std::string& dir, long long tick);

// Creates the folder if need be, makes sure a file can be written in it,
// and removes the temporary frame files that runs killed outright left
// there; throws std::runtime_error saying why not, without the name. A
// platform::RemovePartFileOnSignal removes the one a signal cuts short.
void PrepareFramesDir(const std::string& dir);

// The bitmap as the bytes of a 24-bit BMP file.
std::vector<std::uint8_t> BmpBytes(const platform::TBitmap& bitmap);

}  // namespace app

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testpng {

// An 8-bit RGBA picture, rows top to bottom.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4
};

// Writes a PNG without filtering, compressed with zlib at its best level.
// Throws std::runtime_error when the file cannot be written.
void Write(const std::string& path, const Image& image);

// Reads back what Write wrote (8-bit RGBA, unfiltered or with any of the
// five standard filters, not interlaced); nothing for anything else.
std::optional<Image> Read(const std::string& path);

}  // namespace testpng

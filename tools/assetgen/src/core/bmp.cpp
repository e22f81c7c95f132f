/*
 * Writes an Indexed image as an uncompressed 8-bit BMP. The layout is a 14-byte file header, a
 * 40-byte info header, 256 BGRX palette entries, then rows from the bottom up, each padded to a
 * multiple of 4 bytes. The whole file is built in memory first and written in one call.
 */
#include "core/bmp.h"

#include "core/bytes.h"

#include <fstream>
#include <stdexcept>
#include <vector>

void writeBmp(const std::string& path, const Indexed& img) {
  // Rounds the width up to a multiple of 4; for example, a width of 10 gives a stride of 12.
  const uint32_t stride = (static_cast<uint32_t>(img.w) + 3u) & ~3u;
  // The header bytes come to 1078. This holds because palette is a 256-entry array, so the loop
  // below always writes 1024 bytes.
  const uint32_t offset = 14 + 40 + 256 * 4;
  const uint32_t imageSize = stride * img.h;
  std::vector<uint8_t> b;
  b.reserve(offset + imageSize);
  b.push_back('B');
  b.push_back('M');
  put32(b, offset + imageSize);
  put32(b, 0);
  put32(b, offset);
  put32(b, 40);
  put32(b, img.w);
  put32(b, img.h);  // positive: bottom-up
  put16(b, 1);
  put16(b, 8);
  put32(b, 0);  // BI_RGB
  put32(b, imageSize);
  put32(b, 0);
  put32(b, 0);
  put32(b, 256);
  put32(b, 256);
  for (const Rgb8& c : img.palette) {
    b.push_back(c.b);
    b.push_back(c.g);
    b.push_back(c.r);
    b.push_back(0);
  }
  for (int y = img.h - 1; y >= 0; --y) {
    for (int x = 0; x < img.w; ++x) b.push_back(img.at(x, y));
    for (uint32_t p = img.w; p < stride; ++p) b.push_back(0);
  }
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  // The stream state is checked after the write, so a file that failed to open is also reported.
  if (!f) throw std::runtime_error("cannot write " + path);
}

/*
 * Writes an RGBA image as a PNG with one compressed data chunk and every row unfiltered, and reads
 * back only 8-bit RGBA, non-interlaced files, joining all data chunks and undoing the five row
 * filters. Chunk frames each part with its length and a CRC, Get32 and Put32 handle big-endian
 * integers, and Paeth serves the fourth filter. A failed read returns nothing; a failed write
 * throws.
 */
#include "support/png.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testpng {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {137, 80, 78, 71, 13, 10, 26, 10};

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t Get32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

// The length counts the data only, while the CRC covers the four type bytes and the data, hence
// start is taken after the length.
void Chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  Put32(out, static_cast<std::uint32_t>(crc));
}

int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  // Ties go to a, then b: with a=10, b=20, c=15, p is 15, pa and pb are 5, pc is 0, so c is
  // chosen.
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

void Write(const std::string& path, const Image& image) {
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> raw;
  // Each row is its filter byte plus width*4 pixel bytes, so a 2x3 image needs 3 * 9 = 27 bytes.
  raw.reserve((stride + 1) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // no filter
    const auto row = image.rgba.begin() + static_cast<std::ptrdiff_t>(stride * y);
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(stride));
  }
  // compressBound gives room for the worst case; packedSize then shrinks to the real length.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    throw std::runtime_error("cannot compress " + path);
  packed.resize(packedSize);

  std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
  std::vector<std::uint8_t> header;
  Put32(header, static_cast<std::uint32_t>(image.width));
  Put32(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no interlace
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", {});
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!file) throw std::runtime_error("cannot write " + path);
}

std::optional<Image> Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
  if (bytes.size() < kSignature.size() ||
      !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
    return std::nullopt;
  Image image;
  std::vector<std::uint8_t> packed;
  // Each chunk takes 12 bytes besides its data (length, type, CRC); the loop stops when fewer
  // remain, and a length running past the end fails the read.
  for (std::size_t at = kSignature.size(); at + 12 <= bytes.size();) {
    const std::uint32_t length = Get32(&bytes[at]);
    if (at + 12 + length > bytes.size()) return std::nullopt;
    const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    const std::uint8_t* data = &bytes[at + 8];
    if (type == "IHDR") {
      // Accepts only what Write produces: bit depth 8, colour type 6, no interlace.
      if (length != 13 || data[8] != 8 || data[9] != 6 || data[12] != 0) return std::nullopt;
      image.width = static_cast<int>(Get32(data));
      image.height = static_cast<int>(Get32(data + 4));
    } else if (type == "IDAT") {
      packed.insert(packed.end(), data, data + length);
    } else if (type == "IEND") {
      break;
    }
    at += 12 + length;
  }
  // Width and height must lie within 1 to 16384, which also rejects a file with no IHDR.
  if (image.width <= 0 || image.height <= 0 || image.width > 16384 || image.height > 16384)
    return std::nullopt;
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> raw((stride + 1) * static_cast<std::size_t>(image.height));
  uLongf rawSize = static_cast<uLongf>(raw.size());
  // The inflated data must be exactly one filter byte plus stride per row.
  if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size())
    return std::nullopt;

  image.rgba.resize(stride * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t filter = raw[(stride + 1) * static_cast<std::size_t>(y)];
    const std::uint8_t* in = &raw[(stride + 1) * static_cast<std::size_t>(y) + 1];
    std::uint8_t* row = &image.rgba[stride * static_cast<std::size_t>(y)];
    // Filters refer to the row already decoded above, so rows are undone top to bottom in place.
    const std::uint8_t* up = y > 0 ? row - stride : nullptr;
    for (std::size_t x = 0; x < stride; ++x) {
      // a is the same channel one pixel to the left, b the one above, c above-left; each is 0
      // beyond the image edge.
      const int a = x >= 4 ? row[x - 4] : 0;
      const int b = up != nullptr ? up[x] : 0;
      const int c = (x >= 4 && up != nullptr) ? up[x - 4] : 0;
      int predicted = 0;
      switch (filter) {
        case 0:
          predicted = 0;
          break;
        case 1:
          predicted = a;
          break;
        case 2:
          predicted = b;
          break;
        case 3:
          // The average rounds down: a=5, b=8 predicts 6.
          predicted = (a + b) / 2;
          break;
        case 4:
          predicted = Paeth(a, b, c);
          break;
        default:
          return std::nullopt;
      }
      // The sum wraps modulo 256 through the cast: a stored 250 with a prediction of 10 yields 4.
      row[x] = static_cast<std::uint8_t>(in[x] + predicted);
    }
  }
  return image;
}

}  // namespace testpng

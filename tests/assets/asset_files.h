/*
 * Loads a whole file into bytes, then reads little-endian fields at fixed offsets to fill plain
 * structs for 8-bit paletted BMP files and PCM WAV files, keeping header fields as stored so tests
 * can check them. readBmp and readWav each call readAll once and then decode through the u32 and
 * u16 helpers. Those helpers read through vector::at, so a field past the end throws
 * std::out_of_range. Pixels come back top row first, and samples come back scaled into -1..1.
 */
#pragma once
// Minimal readers for the generated BMP and WAV files, for the asset tests.
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace asset_files {

// Reads the whole file in binary mode. A path that cannot be opened throws runtime_error, and an
// empty file gives an empty vector.
inline std::vector<uint8_t> readAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot open " + path);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The byte at `at` is the lowest, so bytes 36 00 00 00 give 54. The top byte is cast to uint32_t
// before its 24-bit shift so that the shift is done unsigned rather than in int.
inline uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
  return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 |
         static_cast<uint32_t>(b.at(at + 3)) << 24;
}
inline uint16_t u16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

struct Bmp {
  // Header fields as stored.
  uint32_t fileSize, pixelOffset, headerSize, compression, imageSize, xPpm, yPpm, clrUsed,
      clrImportant;
  int32_t width, height;
  uint16_t planes, bitCount;
  size_t actualFileSize;
  std::array<Rgb, 256> palette;
  std::vector<uint8_t> px;  // top row first

  // Row-major with row 0 at the top. px.at throws when the computed index is past the end, and px
  // is empty for files that are not 8-bit.
  uint8_t at(int x, int y) const { return px.at(static_cast<size_t>(y) * width + x); }
  Rgb colour(int x, int y) const { return palette[at(x, y)]; }
};

inline Bmp readBmp(const std::string& path) {
  const std::vector<uint8_t> b = readAll(path);
  // Anything shorter than a 14-byte file header plus a 40-byte info header, or lacking the 'BM'
  // signature, is refused.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') throw std::runtime_error(path + ": not a BMP");
  Bmp m{};
  m.actualFileSize = b.size();
  m.fileSize = u32(b, 2);
  m.pixelOffset = u32(b, 10);
  m.headerSize = u32(b, 14);
  m.width = static_cast<int32_t>(u32(b, 18));
  m.height = static_cast<int32_t>(u32(b, 22));
  m.planes = u16(b, 26);
  m.bitCount = u16(b, 28);
  m.compression = u32(b, 30);
  m.imageSize = u32(b, 34);
  m.xPpm = u32(b, 38);
  m.yPpm = u32(b, 42);
  m.clrUsed = u32(b, 46);
  m.clrImportant = u32(b, 50);
  for (int i = 0; i < 256; ++i) {
    // The palette follows the file header and an info header of headerSize bytes, 4 bytes per
    // entry stored blue, green, red, which is why the order is reversed below. With headerSize 40,
    // entry 1 is at 14 + 40 + 4 = 58.
    const size_t at = 14 + m.headerSize + 4 * i;
    m.palette[i] = {b.at(at + 2), b.at(at + 1), b.at(at)};
  }
  // Only 8-bit images with positive width and height get pixels; any other image returns its
  // headers with px empty.
  if (m.bitCount != 8 || m.height <= 0 || m.width <= 0) return m;
  // Stored rows are padded to a multiple of 4 bytes: width 5 gives stride 8.
  const size_t stride = (static_cast<size_t>(m.width) + 3) & ~size_t{3};
  m.px.resize(static_cast<size_t>(m.width) * m.height);
  // Rows are stored bottom-up, so stored row height-1-y becomes output row y.
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      m.px[static_cast<size_t>(y) * m.width + x] =
          b.at(m.pixelOffset + (m.height - 1 - y) * stride + x);
  return m;
}

struct Wav {
  std::string riff, wave, fmtTag, dataTag;
  uint32_t riffSize, fmtSize, sampleRate, byteRate, dataSize;
  uint16_t formatTag, channels, blockAlign, bitsPerSample, cbSize;
  size_t actualFileSize;
  std::vector<double> samples;  // -1..1
};

inline Wav readWav(const std::string& path) {
  const std::vector<uint8_t> b = readAll(path);
  Wav w{};
  w.actualFileSize = b.size();
  auto tag = [&](size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); };
  w.riff = tag(0);
  w.riffSize = u32(b, 4);
  w.wave = tag(8);
  w.fmtTag = tag(12);
  w.fmtSize = u32(b, 16);
  w.formatTag = u16(b, 20);
  w.channels = u16(b, 22);
  w.sampleRate = u32(b, 24);
  w.byteRate = u32(b, 28);
  w.blockAlign = u16(b, 32);
  w.bitsPerSample = u16(b, 34);
  // The cbSize field exists only when the fmt chunk is at least 18 bytes long.
  w.cbSize = w.fmtSize >= 18 ? u16(b, 36) : 0;
  // The data chunk is taken to follow fmt directly. The fmt body starts at 20, so with fmtSize 16
  // the "data" tag is at 36 and samples start at 44.
  const size_t data = 20 + w.fmtSize;
  w.dataTag = tag(data);
  w.dataSize = u32(b, data + 4);
  const size_t start = data + 8;
  // 8-bit samples are unsigned around 128: 0 gives -1.0, 128 gives 0, and 255 gives about 0.992.
  // Otherwise bytes are read as signed 16-bit pairs divided by 32768, and an odd trailing byte is
  // dropped. Channels are kept interleaved as read.
  if (w.bitsPerSample == 8)
    for (size_t i = 0; i < w.dataSize; ++i) w.samples.push_back((b.at(start + i) - 128) / 128.0);
  else
    for (size_t i = 0; i + 1 < w.dataSize; i += 2)
      w.samples.push_back(static_cast<int16_t>(u16(b, start + i)) / 32768.0);
  return w;
}

}  // namespace asset_files

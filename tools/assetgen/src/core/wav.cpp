/*
 * Writes mono PCM samples to a RIFF WAVE file, building every byte in memory first: the RIFF
 * header, the fmt chunk, then the data chunk with clamped, rounded samples.
 */
#include "core/wav.h"

#include "core/bytes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace {
void tag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }
}  // namespace

void writeWav(const std::string& path, const WaveFormat& fmt, const std::vector<double>& samples) {
  const uint32_t bytesPer = fmt.bits / 8;
  const uint32_t dataSize = static_cast<uint32_t>(samples.size()) * bytesPer;
  const uint32_t fmtSize = fmt.extendedFmt ? 18 : 16;
  std::vector<uint8_t> b;
  tag(b, "RIFF");
  // Size after these 8 bytes: the WAVE tag, the fmt chunk with its header, and the data chunk with
  // its header and pad; 1000 16-bit samples give 2036.
  put32(b, 4 + 8 + fmtSize + 8 + dataSize + (dataSize & 1));
  tag(b, "WAVE");
  tag(b, "fmt ");
  put32(b, fmtSize);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, fmt.rate);
  // Byte rate is rate times sample size because there is one channel.
  put32(b, fmt.rate * bytesPer);
  put16(b, bytesPer);
  put16(b, fmt.bits);
  if (fmt.extendedFmt) put16(b, 0);
  tag(b, "data");
  put32(b, dataSize);
  for (double s : samples) {
    s = std::clamp(s, -1.0, 1.0);
    if (fmt.bits == 8) {
      // 8-bit samples are unsigned around 128: -1 gives 1 and 1 gives 255.
      b.push_back(static_cast<uint8_t>(128 + static_cast<int>(std::floor(s * 127.0 + 0.5))));
    } else {
      const int v = static_cast<int>(std::floor(s * 32767.0 + 0.5));
      put16(b, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
  }
  // An odd data size, possible only with 8-bit samples, is padded to even length.
  if (dataSize & 1) b.push_back(0);
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}

/*
 * Encodes a Layer as an 8-bit RGBA PNG. writePng turns each row into a filter byte and
 * straight-alpha pixels. deflate packs that raw stream into a zlib stream of one fixed-code block
 * through BitWriter, literal and match. chunk frames the header, the compressed data and the end
 * marker with their lengths and CRCs. The whole file is built in memory and written at once.
 */
#include "core/png.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

// Big-endian, as PNG lengths, image sizes and the zlib Adler checksum require.
void putBe32(std::vector<uint8_t>& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

// Table-driven CRC-32; the table is built once, on the first call.
uint32_t crc32(const uint8_t* p, size_t n) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Both sums are reduced mod 65521 after every byte; empty data gives 1.
uint32_t adler32(const std::vector<uint8_t>& d) {
  uint32_t a = 1, b = 0;
  for (uint8_t v : d) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

// Deflate's bit order: fields least significant bit first, Huffman codes most significant first.
class BitWriter {
 public:
  void bits(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) put((v >> i) & 1);
  }
  void code(uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) put((v >> i) & 1);
  }
  // A partly filled last byte is flushed with its unused high bits zero.
  std::vector<uint8_t> finish() {
    if (fill_ > 0) out_.push_back(acc_);
    return out_;
  }

 private:
  void put(uint32_t bit) {
    acc_ |= static_cast<uint8_t>(bit << fill_);
    if (++fill_ == 8) {
      out_.push_back(acc_);
      acc_ = 0;
      fill_ = 0;
    }
  }
  std::vector<uint8_t> out_;
  uint8_t acc_ = 0;
  int fill_ = 0;
};

// Deflate's fixed Huffman table: symbols 0..143 take 8-bit codes, 144..255 9-bit, 256..279 7-bit
// and 280..287 8-bit.
void literal(BitWriter& w, int v) {
  if (v < 144)
    w.code(0x30 + v, 8);
  else if (v < 256)
    w.code(0x190 + v - 144, 9);
  else if (v < 280)
    w.code(v - 256, 7);
  else
    w.code(0xC0 + v - 280, 8);
}

void match(BitWriter& w, int length, int distance) {
  static const int kLenBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static const int kLenExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  static const int kDistBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                  33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                  1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  // Counts down to the largest base not above length. Example: length 10 gives index 7, symbol
  // 264, no extra bits; length 257 gives index 27 with 5 extra bits holding 30.
  int lc = 28;
  while (kLenBase[lc] > length) --lc;
  literal(w, 257 + lc);
  w.bits(length - kLenBase[lc], kLenExtra[lc]);
  // Fixed-scheme distance codes are 5 bits; codes 4 and up carry code/2 - 1 extra bits. Example:
  // distance 65 selects code 12 with 5 extra bits holding 0.
  int dc = 29;
  while (kDistBase[dc] > distance) --dc;
  w.code(dc, 5);
  w.bits(distance - kDistBase[dc], dc < 4 ? 0 : dc / 2 - 1);
}

// One block of fixed codes; matches only against the previous pixel and the row above,
// which is where an icon repeats itself.
std::vector<uint8_t> deflate(const std::vector<uint8_t>& d, int stride) {
  BitWriter w;
  w.bits(1, 1);  // last block
  w.bits(1, 2);  // fixed Huffman codes
  const size_t n = d.size();
  // Greedy: at each byte try a copy from 4 bytes back (the previous pixel) and from one row back,
  // keeping the longer. Copies may overlap their source, which deflate allows, so a long run of
  // identical pixels becomes repeated 258-byte matches.
  for (size_t i = 0; i < n;) {
    int bestLen = 0, bestDist = 0;
    for (int dist : {4, stride}) {
      if (static_cast<size_t>(dist) > i) continue;
      int len = 0;
      while (len < 258 && i + len < n && d[i + len] == d[i + len - dist]) ++len;
      if (len > bestLen) {
        bestLen = len;
        bestDist = dist;
      }
    }
    // Copies shorter than 3 cannot be coded, so those bytes go out as literals.
    if (bestLen >= 3) {
      match(w, bestLen, bestDist);
      i += bestLen;
    } else {
      literal(w, d[i]);
      ++i;
    }
  }
  // End-of-block symbol; the zlib header goes in front and the Adler-32 of the uncompressed bytes
  // behind.
  literal(w, 256);
  std::vector<uint8_t> z = {0x78, 0x01};
  const std::vector<uint8_t> body = w.finish();
  z.insert(z.end(), body.begin(), body.end());
  putBe32(z, adler32(d));
  return z;
}

// The length counts only the data, while the CRC covers type and data, hence start is taken after
// the length is written.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  putBe32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBe32(out, crc32(out.data() + start, out.size() - start));
}

// Clamps, then rounds to nearest: 0.5 gives 128.
uint8_t channel(double v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

}  // namespace

void writePng(const std::string& path, const Layer& img) {
  // One filter byte plus four bytes per pixel: a 32-pixel row is 129 bytes, which is also the
  // match distance to the row above.
  const int stride = img.w * 4 + 1;
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(stride) * img.h);
  for (int y = 0; y < img.h; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < img.w; ++x) {
      const Rgba& p = img.at(x, y);
      // Dividing the colour by its alpha gives the straight alpha the file stores.
      const uint8_t a = channel(p.a);
      // Fully transparent pixels are stored as zero so they compress and carry no stray colour.
      const Col c = a == 0 ? Col{} : tonemap(p.c * (1.0 / p.a));
      raw.insert(raw.end(), {a == 0 ? uint8_t{0} : channel(c.r), a == 0 ? uint8_t{0} : channel(c.g),
                             a == 0 ? uint8_t{0} : channel(c.b), a});
    }
  }
  std::vector<uint8_t> header;
  putBe32(header, static_cast<uint32_t>(img.w));
  putBe32(header, static_cast<uint32_t>(img.h));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", deflate(raw, stride));
  chunk(out, "IEND", {});
  // A file that cannot be opened also fails the write, so both cases reach the throw.
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}

/*
 * Reads uncompressed 8-bit BMP files, either as a colour table plus indices or straight as pixels.
 * ReadBmp8Layout checks the headers and the file size once, and gathers the colour table and the
 * row geometry. Both decoders then walk the rows through TBmp8Layout::Row, which hides whether the
 * file stores them bottom-up, so the results always come out top-down. Le32 and Le16 read
 * little-endian fields and throw std::runtime_error when a field runs past the end.
 */
#include "platform/picture.h"

#include <stdexcept>

namespace platform {
namespace {

// Little-endian: the bytes 01 02 03 04 give 0x04030201. The top byte is cast first so that the
// shift to bit 24 is done unsigned rather than on int.
std::uint32_t Le32(std::span<const std::uint8_t> d, std::size_t at) {
  if (at + 4 > d.size()) throw std::runtime_error("bitmap file truncated");
  return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) |
         (static_cast<std::uint32_t>(d[at + 3]) << 24);
}

std::uint16_t Le16(std::span<const std::uint8_t> d, std::size_t at) {
  if (at + 2 > d.size()) throw std::runtime_error("bitmap file truncated");
  return static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8));
}

}  // namespace

// Row y starts at y*Width in Indices, and each index looks up Palette, so palette entries changed
// beforehand show in the result.
TBitmap TPalettedImage::ToBitmap() const {
  TBitmap out(Width, Height);
  for (int y = 0; y < Height; ++y) {
    const std::uint8_t* in = Indices.data() + static_cast<std::size_t>(y) * Width;
    TColor* row = out.Row(y);
    for (int x = 0; x < Width; ++x) row[x] = Palette[in[x]];
  }
  return out;
}

namespace {

// Where an 8-bit picture's rows are and how to read them, checked against the file.
struct TBmp8Layout {
  int Width = 0;
  int Height = 0;
  bool BottomUp = true;
  std::size_t DataOffset = 0;
  std::size_t Stride = 0;
  std::array<TColor, 256> Palette{};

  const std::uint8_t* Row(std::span<const std::uint8_t> file, int y) const {
    // A bottom-up file keeps the picture's top row last: with Height 4, y 0 reads stored row 3.
    const int stored = BottomUp ? Height - 1 - y : y;
    return file.data() + DataOffset + Stride * static_cast<std::size_t>(stored);
  }
};

TBmp8Layout ReadBmp8Layout(std::span<const std::uint8_t> file) {
  // 54 bytes are the 14-byte file header plus the 40-byte info header that the fields below are
  // read from.
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M')
    throw std::runtime_error("not a bitmap file");
  const std::uint32_t dataOffset = Le32(file, 10);
  const std::uint32_t headerSize = Le32(file, 14);
  const auto width = static_cast<std::int32_t>(Le32(file, 18));
  const auto height = static_cast<std::int32_t>(Le32(file, 22));
  const std::uint16_t bits = Le16(file, 28);
  const std::uint32_t compression = Le32(file, 30);
  std::uint32_t colours = Le32(file, 46);
  if (headerSize < 40 || bits != 8 || compression != 0)
    throw std::runtime_error("only uncompressed 8-bit bitmaps are supported");
  if (width <= 0 || height == 0 || width > 16384 || height > 16384 || height < -16384)
    throw std::runtime_error("bitmap size out of range");
  // A count of 0, or one over 256, is read as a full table of 256, which also keeps the loop
  // inside Palette.
  if (colours == 0 || colours > 256) colours = 256;

  TBmp8Layout l;
  l.Width = width;
  l.Height = height < 0 ? -height : height;
  // Rows are stored bottom-up unless the height is negative.
  l.BottomUp = height > 0;
  // The colour table follows the file header and the info header, at four bytes per entry in blue,
  // green, red order.
  const std::size_t table = 14 + headerSize;
  if (table + colours * 4 > file.size()) throw std::runtime_error("bitmap file truncated");
  for (std::uint32_t i = 0; i < colours; ++i) {
    const std::size_t at = table + i * 4;
    l.Palette[i] = RGB(file[at + 2], file[at + 1], file[at]);
  }
  // Rows are padded to a multiple of 4 bytes: a width of 10 gives a stride of 12.
  l.Stride = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
  l.DataOffset = dataOffset;
  // The last row must end inside the file, so Row's pointers stay within it.
  if (dataOffset + l.Stride * l.Height > file.size())
    throw std::runtime_error("bitmap file truncated");
  return l;
}

}  // namespace

// Only Width bytes of each stored row are copied, dropping the padding.
TPalettedImage DecodeBmp8(std::span<const std::uint8_t> file) {
  const TBmp8Layout l = ReadBmp8Layout(file);
  TPalettedImage img;
  img.Width = l.Width;
  img.Height = l.Height;
  img.Palette = l.Palette;
  img.Indices.resize(static_cast<std::size_t>(l.Width) * l.Height);
  for (int y = 0; y < l.Height; ++y) {
    const std::uint8_t* in = l.Row(file, y);
    std::copy(in, in + l.Width, img.Indices.begin() + static_cast<std::ptrdiff_t>(y) * l.Width);
  }
  return img;
}

// Takes the same walk as DecodeBmp8 but looks each index up at once, without keeping the indices.
TBitmap DecodeBmp8Bitmap(std::span<const std::uint8_t> file) {
  const TBmp8Layout l = ReadBmp8Layout(file);
  TBitmap out(l.Width, l.Height);
  for (int y = 0; y < l.Height; ++y) {
    const std::uint8_t* in = l.Row(file, y);
    TColor* row = out.Row(y);
    for (int x = 0; x < l.Width; ++x) row[x] = l.Palette[in[x]];
  }
  return out;
}

}  // namespace platform

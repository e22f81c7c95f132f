/*
 * Checks the 8-bit BMP decoder against a small file built in memory. DecodeBmp8Bitmap, which gives
 * pixels directly, must match DecodeBmp8 followed by ToBitmap, which goes through the colour
 * table, for both row orders. Both must throw on a file one byte short.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/picture.h"

namespace {

using platform::RGB;

// A 3 x 2 8-bit picture (rows padded to 4 bytes), stored bottom-up or, with
// a negative height, top-down. Index i has colour (10 i, 20 i, 30 i).
std::vector<std::uint8_t> Bmp8(bool topDown) {
  std::vector<std::uint8_t> f;
  auto u32 = [&f](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&f](std::uint16_t v) {
    f.push_back(static_cast<std::uint8_t>(v));
    f.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  const std::uint32_t colours = 8;
  // The pixels start at 14 + 40 + 8 × 4 = 86, after the file header, the info header and the
  // colour table.
  const std::uint32_t offset = 14 + 40 + colours * 4;
  f.push_back('B');
  f.push_back('M');
  // The file size is the offset plus two pixel rows of 4 bytes each.
  u32(offset + 8);
  u32(0);
  u32(offset);
  u32(40);
  u32(3);
  // Height -2 stored as unsigned, the form that marks top-down rows.
  u32(topDown ? static_cast<std::uint32_t>(-2) : 2u);
  u16(1);
  u16(8);
  u32(0);
  u32(8);
  u32(0);
  u32(0);
  u32(colours);
  u32(0);
  for (std::uint32_t i = 0; i < colours; ++i) {
    f.push_back(static_cast<std::uint8_t>(30 * i));  // blue, green, red, unused
    f.push_back(static_cast<std::uint8_t>(20 * i));
    f.push_back(static_cast<std::uint8_t>(10 * i));
    f.push_back(0);
  }
  const std::uint8_t top[4] = {1, 2, 3, 0};
  const std::uint8_t bottom[4] = {4, 5, 7, 0};
  // Rows are written in storage order, with the bottom row first unless the file is top-down.
  for (const std::uint8_t* row : topDown ? std::vector{top, bottom} : std::vector{bottom, top})
    f.insert(f.end(), row, row + 4);
  return f;
}

TEST(PictureTest, DecodesStraightToTheSamePixelsAsThroughTheColourTable) {
  for (const bool topDown : {false, true}) {
    const std::vector<std::uint8_t> file = Bmp8(topDown);
    const platform::TBitmap direct = platform::DecodeBmp8Bitmap(file);
    const platform::TBitmap viaTable = platform::DecodeBmp8(file).ToBitmap();
    ASSERT_EQ(direct.Width(), 3);
    ASSERT_EQ(direct.Height(), 2);
    // (0,0) is index 1, giving (10,20,30), and (2,1) is index 7, giving (70,140,210), so y = 0 is
    // the top row in both orders.
    EXPECT_EQ(direct.Pixel(0, 0), RGB(10, 20, 30)) << topDown;
    EXPECT_EQ(direct.Pixel(2, 1), RGB(70, 140, 210)) << topDown;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(direct.Pixel(x, y), viaTable.Pixel(x, y));
  }
}

TEST(PictureTest, RejectsTruncatedFiles) {
  std::vector<std::uint8_t> file = Bmp8(false);
  // Dropping the last byte cuts the final row's padding, which both decoders must notice.
  file.resize(file.size() - 1);
  EXPECT_THROW(platform::DecodeBmp8Bitmap(file), std::runtime_error);
  EXPECT_THROW(platform::DecodeBmp8(file), std::runtime_error);
}

}  // namespace

// The desktop icons, read back with zlib rather than the generator's own encoder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/png.h"

namespace {

class DesktopIcon : public testing::TestWithParam<int> {};

TEST_P(DesktopIcon, IsASquareRgbaPngOfTheShipOnARoundSky) {
  const int size = GetParam();
  const std::string path =
      std::string(VANTOR_SOURCE_DIR) + "/assets/icons/" + std::to_string(size) + ".png";
  const auto icon = testpng::Read(path);
  ASSERT_TRUE(icon) << path << " is not an 8-bit RGBA PNG";
  ASSERT_EQ(icon->width, size);
  ASSERT_EQ(icon->height, size);
  auto px = [&](int x, int y) { return &icon->rgba[(static_cast<size_t>(y) * size + x) * 4]; };

  // Round: the corners are see-through, the middle is solid.
  for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
    EXPECT_EQ(px(x, y)[3], 0) << x << "," << y;
  EXPECT_EQ(px(size / 2, size / 2)[3], 255);

  // Light hull and blue sky are both there at every size.
  int hull = 0, sky = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const std::uint8_t* p = px(x, y);
      if (p[3] < 255) continue;
      hull += p[0] > 150 && p[1] > 150 && p[2] > 150;
      sky += p[2] > 2 * p[0] && p[2] > 60;
    }
  EXPECT_GE(hull, size * size / 40) << "too little of the ship";
  EXPECT_GE(sky, size * size / 8) << "too little of the sky";
}

INSTANTIATE_TEST_SUITE_P(InstalledSizes, DesktopIcon, testing::Values(16, 32, 48, 64, 128, 256));

}  // namespace

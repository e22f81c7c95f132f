/*
 * Tests the degree lookup tables and the heading, muzzle, bearing and rectangle helpers against
 * fixed expected values. Each test builds fresh cos and sin tables and holds a globals guard for
 * its whole length. The cases pin down a one-degree lag in the lookups, headings of 10 degrees
 * each turning clockwise with y growing down, and integer results truncated toward zero.
 */
#include "game/angles.h"
#include "support/globals_guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using game::AngleTo;
using game::HeadingVector;
using game::MuzzlePoint;
using game::TIntPair;

class AnglesTest : public ::testing::Test {
 protected:
  AnglesTest() {
    game::BuildCosTable();
    game::BuildSinTable();
  }
  testing_support::TGlobalsGuard globals;
};

// CosDeg(1) is exactly 1 and CosDeg(90) is cos 89°, so looking up d gives the value at d - 1, and
// 361 gives the same result as 1.
TEST_F(AnglesTest, LookupsLagOneDegree) {
  EXPECT_EQ(game::CosDeg(1), 1.0);
  EXPECT_EQ(game::CosDeg(361), 1.0);
  EXPECT_NEAR(game::CosDeg(90), 0.017452, 1e-6);
  EXPECT_DOUBLE_EQ(game::CosDeg(360), std::cos(359 * std::numbers::pi / 180));
  EXPECT_EQ(game::SinDeg(91), 1.0);
  EXPECT_NEAR(game::SinDeg(45.5), std::sin(44.5 * std::numbers::pi / 180), 1e-12);
  // Fractions of .95 and above stay in the row of their whole degree.
  EXPECT_DOUBLE_EQ(game::CosDeg(10.97), game::CosTable[9][9]);
}

TEST_F(AnglesTest, HeadingVectorTable) {
  struct Case {
    int h;
    double length;
    TIntPair expected;
  };
  // Lengths truncate toward zero. 32 · cos 1° ≈ 31.995 gives 31, heading 4 (41°) gives 24.15 and
  // 20.99, which become 24 and 20, and -4 · sin 271° ≈ 3.9994 gives 3. That is why length ±1 gives
  // (0, 0) below.
  const Case cases[] = {
      {0, 32, {31, 0}},  {9, 32, {0, 31}}, {18, 32, {-31, 0}}, {27, 32, {0, -31}},
      {4, 32, {24, 20}}, {0, 25, {24, 0}}, {0, 2, {1, 0}},     {27, -4, {0, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HeadingVector(c.h, c.length), c.expected)
        << "heading " << c.h << " length " << c.length;
  }
  for (int h = 0; h <= 35; ++h) {
    EXPECT_EQ(HeadingVector(h, 1), (TIntPair{0, 0})) << h;
    EXPECT_EQ(HeadingVector(h, -1), (TIntPair{0, 0})) << h;
  }
}

TEST_F(AnglesTest, HeadingsTurnClockwiseFromRight) {
  // Heading h faces 10h + 1 degrees clockwise on screen (y grows down).
  for (int h = 0; h <= 35; ++h) {
    const TIntPair v = HeadingVector(h, 1000);
    const double angle = std::atan2(v.Y, v.X) * 180 / std::numbers::pi;
    // atan2 returns -180..180, so a heading past 180° is compared as a negative angle: heading 20
    // faces 201°, expected as -159.
    const double expected = 10 * h + 1 > 180 ? 10 * h + 1 - 360 : 10 * h + 1;
    EXPECT_NEAR(angle, expected, 0.1) << h;
  }
}

TEST_F(AnglesTest, MuzzlePoints) {
  const int cx = 380;
  const int cy = 230;
  EXPECT_EQ(MuzzlePoint(cx, cy, 17, 17, 0, 0, 100, 27), (TIntPair{cx + 19, cy - 14}));
  EXPECT_EQ(MuzzlePoint(cx, cy, 17, 17, 0, 0, 351, 27), (TIntPair{cx - 20, cy - 14}));
  EXPECT_EQ(MuzzlePoint(cx, cy, 17, 17, 0, 0, 100, 0), (TIntPair{cx + 14, cy + 19}));
  EXPECT_EQ(MuzzlePoint(cx, cy, 17, 17, 0, 0, 351, 0), (TIntPair{cx + 14, cy - 20}));
  EXPECT_EQ(MuzzlePoint(cx, cy, 17, 17, 3, 5, 100, 27), (TIntPair{cx + 16, cy - 19}));
}

TEST_F(AnglesTest, AngleToBearings) {
  struct Case {
    int dx;
    int dy;
    int expected;
  };
  // Straight right gives 360 rather than 0, while a vector just off it rounds to 0, and the zero
  // vector also gives 0.
  const Case cases[] = {
      {-10, 0, 360},  {-10, -10, 315}, {0, -10, 270},
      {10, -10, 225}, {10, 10, 135},   {-10, 10, 45},  // the neighbours of the open directions
      {0, 10, 90},                                     // target straight above
      {10, 0, 180},                                    // target straight left
      {0, 0, 0},                                       // no vector
      {-1000, 1, 0},                                   // just above rightward rounds to 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AngleTo(c.dx, c.dy), c.expected) << c.dx << "," << c.dy;
  }
}

// Points on any edge of the 0..10 rectangle are outside it, and an inverted rectangle contains
// nothing.
TEST_F(AnglesTest, PointInRectIsStrict) {
  const platform::TRect r{0, 0, 10, 10};
  EXPECT_TRUE(game::PointInRect(5, 5, r));
  for (const auto& [x, y] : {std::pair{0, 5}, {10, 5}, {5, 0}, {5, 10}, {-1, 5}})
    EXPECT_FALSE(game::PointInRect(x, y, r)) << x << "," << y;
  EXPECT_FALSE(game::PointInRect(5, 5, {10, 10, 0, 0}));
}

}  // namespace

/*
 * Checks what the system panel draws along the top of the frame: nothing when there is no ship,
 * and otherwise a ship icon for each life, the level label and digits, the speed label, the gear
 * digit, the centred score and the energy and health bars. The fixture puts the panel first in the
 * object list and links it to the scene. It renders over an encoded atlas, so At() reads a frame
 * pixel back as the atlas coordinate it was copied from. That lets each check name a source
 * rectangle rather than a colour.
 */
#include <memory>
#include <vector>

#include "game_fixture.h"

namespace {

using gametest::Decode;
using gametest::EncodedAtlas;

using game::TRocket;
using platform::TColor;
using platform::TPoint;
using platform::TRect;

// Image4 is filled with this before each test, so a pixel still equal to it means the panel drew
// nothing there.
constexpr TColor Backdrop = platform::RGB(16, 16, 16);
constexpr TColor Blue = platform::RGB(0, 0, 255);
constexpr TColor Yellow = platform::RGB(255, 255, 0);
constexpr TColor Red = platform::RGB(255, 0, 0);
constexpr TColor Lime = platform::RGB(0, 255, 0);

// Half-open test: Right and Bottom are excluded, so x 240 lies outside a rectangle spanning 164 to
// 240.
bool Inside(TPoint p, const TRect& r) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

class PanelTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    EmptyField();
    // The encoded atlas must be in place before rendering, or Decode has nothing meaningful to
    // read back.
    form->Image1.Bitmap = EncodedAtlas();
    form->Image4.Bitmap.Fill(Backdrop);
    // First in the list, as in the game: the ship is stepped after it.
    auto panel = std::make_unique<game::TSystemPanel>();
    panel->Setup(10, 200, 400, 0, 0, nullptr, nullptr);
    // Links the panel to the fixture's scene, whose Lives and Level the tests set before
    // rendering.
    panel->Animate = &Scene();
    Add(std::move(panel));
  }

  // Below the panel, so that it draws over nothing the tests look at.
  TRocket& AddShip() { return GameTest::AddShip(368, 500, 27); }

  // Maps a frame pixel back to the atlas point it was copied from, by way of the encoded atlas.
  TPoint At(int x, int y) { return Decode(Frame().Pixel(x, y)); }

  // dst is drawn from src: its corners come from src's corner cells.
  void ExpectCopied(const TRect& dst, const TRect& src) {
    EXPECT_EQ(At(dst.Left, dst.Top), (TPoint{src.Left, src.Top}));
    EXPECT_TRUE(Inside(At(dst.Right - 1, dst.Bottom - 1), src));
    EXPECT_FALSE(Inside(At(dst.Left - 1, dst.Top), src));
    EXPECT_FALSE(Inside(At(dst.Right, dst.Bottom - 1), src));
  }
};

// Even with a score set, no sampled point in the icon, bar, label or score areas is touched.
TEST_F(PanelTest, NothingWithoutAShip) {
  game::Score = 220;
  Render();
  for (const TPoint p : {TPoint{0, 0}, TPoint{5, 30}, TPoint{5, 36}, TPoint{660, 20},
                         TPoint{760, 15}, TPoint{530, 20}, TPoint{200, 20}, TPoint{340, 20}}) {
    EXPECT_EQ(Frame().Pixel(p.X, p.Y), Backdrop) << p.X << ", " << p.Y;
  }
}

TEST_F(PanelTest, LabelsIconsLevelAndGear) {
  AddShip();
  Scene().Lives = 3;
  Scene().Level = 7;
  game::Gear = 4;
  Render();
  {
    SCOPED_TRACE("ships left");
    for (int i = 0; i < 3; ++i) {
      // Icons are 32 pixels apart, starting at x 0. Pixel (31, 25) of each icon decodes to (62,
      // 50), so the atlas cell is drawn at half size.
      EXPECT_EQ(At(32 * i, 0), (TPoint{0, 0}));
      EXPECT_EQ(At(32 * i + 31, 25), (TPoint{62, 50}));
    }
    // 96 = 3 × 32 is the first column past the third icon.
    EXPECT_EQ(Frame().Pixel(96, 0), Backdrop);
  }
  {
    SCOPED_TRACE("level label");
    // A 76 × 16 source is stretched to 100 × 20.
    ExpectCopied({650, 15, 750, 35}, {164, 942, 240, 958});
  }
  {
    SCOPED_TRACE("level 7");
    // A single digit sits at 755 to 771 and is taken from the cell at x 16 × 7 = 112.
    ExpectCopied({755, 10, 771, 30}, {112, 938, 128, 958});
  }
  {
    SCOPED_TRACE("speed label");
    EXPECT_EQ(At(180, 10), (TPoint{127, 1311}));
    EXPECT_TRUE(Inside(At(362, 34), {127, 1311, 320, 1341}));
  }
  {
    SCOPED_TRACE("gear 4 squeezed from 19 rows to 17");
    ExpectCopied({335, 15, 351, 32}, {64, 942, 80, 961});
  }
  {
    SCOPED_TRACE("no score");
    // The score digits would sit around x 540 (see ScoreIsCentredOnX540). Here both sample points
    // stay backdrop.
    EXPECT_EQ(Frame().Pixel(540, 20), Backdrop);
    EXPECT_EQ(Frame().Pixel(532, 20), Backdrop);
  }
}

TEST_F(PanelTest, FiveIconsAndTheBarOfAnExplodingShip) {
  TRocket& ship = AddShip();
  // A ship marked as exploding still gets its life icons drawn, but its health bar shows at most
  // its round end.
  ship.Health = TRocket::ExplodingMark;
  Scene().Lives = 5;
  Render();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(At(32 * i, 0), (TPoint{0, 0})) << i;
    EXPECT_EQ(At(32 * i + 31, 25), (TPoint{62, 50})) << i;
  }
  EXPECT_EQ(Frame().Pixel(160, 0), Backdrop);
  // The health bar runs from x 0 leftward, off the field: at most its round
  // end shows.
  for (int x = 3; x < 800; ++x) ASSERT_NE(Frame().Pixel(x, 36), Red) << x;
}

// Digits are 16 pixels wide and centred on 540, so left = 540 − 8 × digit count: one digit gives
// 532, three give 516 and five give 500.
TEST_F(PanelTest, ScoreIsCentredOnX540) {
  struct Case {
    int score;
    int left;
    std::vector<int> digits;
  };
  const Case cases[] = {
      {7, 532, {7}},
      {220, 516, {2, 2, 0}},
      {12345, 500, {1, 2, 3, 4, 5}},
  };
  AddShip();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "score " << c.score);
    game::Score = c.score;
    Render();
    for (std::size_t i = 0; i < c.digits.size(); ++i) {
      const int x = c.left + 16 * static_cast<int>(i);
      const int d = c.digits[i];
      // Digit d comes from atlas column 16 × d on row 942. Its far corner (15, 19) maps to (16d +
      // 15, 961).
      EXPECT_EQ(At(x, 15), (TPoint{16 * d, 942}));
      EXPECT_EQ(At(x + 15, 34), (TPoint{16 * d + 15, 961}));
    }
    EXPECT_EQ(Frame().Pixel(c.left - 1, 20), Backdrop);
    EXPECT_EQ(Frame().Pixel(c.left + 16 * static_cast<int>(c.digits.size()), 20), Backdrop);
  }
}

TEST_F(PanelTest, LevelNumber) {
  struct Case {
    int level;
    // A two-digit level starts 8 pixels left of a one-digit level (747 instead of 755), so the
    // number stays centred on 763.
    std::vector<std::pair<int, int>> cells;  // destination left, digit
    int left, right;                         // the number's extent
  };
  const Case cases[] = {
      {1, {{755, 1}}, 755, 771},
      {9, {{755, 9}}, 755, 771},
      {10, {{747, 1}, {763, 0}}, 747, 779},
      {20, {{747, 2}, {763, 0}}, 747, 779},
  };
  AddShip();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    Scene().Level = c.level;
    Render();
    for (const auto& [x, d] : c.cells) {
      // Level digits come from row 938, four rows above the score digits.
      EXPECT_EQ(At(x, 10), (TPoint{16 * d, 938}));
      EXPECT_EQ(At(x + 15, 29), (TPoint{16 * d + 15, 957}));
    }
    EXPECT_EQ(Frame().Pixel(c.right, 12), Backdrop);
    EXPECT_EQ(Frame().Pixel(c.left - 1, 12), Backdrop);
  }
}

TEST_F(PanelTest, Bars) {
  struct Case {
    const char* name;
    int superShot, energy, health;
    TColor energyColor;
    int energyLength;
    TColor healthColor;
    int healthLength;
  };
  // The energy bar is energy × 160 / 1000 and the health bar is health × 160 / 100, both
  // truncated: 295 gives 47, 29 gives 46, 997 gives 159 and 99 gives 158. Energy below 300 and
  // health below 30 turn the bars red. With super-shot the energy bar is blue.
  const Case cases[] = {
      {"full", 0, 1000, 100, Yellow, 160, Lime, 160},
      {"low", 0, 295, 29, Red, 47, Red, 46},
      {"at the colour limits", 0, 300, 30, Yellow, 48, Lime, 48},
      {"truncated, not rounded", 0, 997, 99, Yellow, 159, Lime, 158},
      {"super-shot", 5, 100, 100, Blue, 16, Lime, 160},
  };
  TRocket& ship = AddShip();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::SuperShotTicks = c.superShot;
    ship.Energy = c.energy;
    ship.Health = c.health;
    Render();
    // Round pen ends four pixels wide: the line reaches two pixels past its end.
    EXPECT_EQ(Frame().Pixel(c.energyLength / 2, 30), c.energyColor);
    EXPECT_EQ(Frame().Pixel(c.energyLength, 30), c.energyColor);
    // Three pixels past the length lies beyond the two-pixel round end.
    EXPECT_NE(Frame().Pixel(c.energyLength + 3, 30), c.energyColor);
    EXPECT_EQ(Frame().Pixel(c.healthLength / 2, 36), c.healthColor);
    EXPECT_EQ(Frame().Pixel(c.healthLength, 36), c.healthColor);
    EXPECT_NE(Frame().Pixel(c.healthLength + 3, 36), c.healthColor);
  }
}

}  // namespace

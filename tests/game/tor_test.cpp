/*
 * Tests the rock, TTor, on an emptied field: its movement and bouncing, its turning through atlas
 * cells and drawing, the explosion that scores and splits it into three TOscoloc1 fragments, and
 * the directions those fragments take.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using gametest::GameTest;

class RockTest : public GameTest {
 protected:
  RockTest() { EmptyField(); }
};

// A component with magnitude below 1 becomes +1. A speed of 1.5 gives 1 per step, but -1.5 gives
// -2. A rock reverses when its 64-pixel extent would cross 800 or 600, and bounces off 0: from 1
// with -3 it goes to 4.
TEST_F(RockTest, MovementTruncatesAndKeepsAMinimumSpeed) {
  struct Case {
    int x, y;
    double dx, dy;
    int x1, y1;  // after one step
    int x2, y2;  // after two
  };
  const Case cases[] = {
      {100, 100, -0.4, 0.5, 101, 101, 102, 102},  // slow components become +1
      {100, 100, 1.5, 1.5, 101, 101, 102, 102},   // truncation toward zero...
      {100, 100, -1.5, -1.5, 98, 98, 96, 96},     // ...makes left and up faster
      {736, 100, 1, 2, 735, 102, 734, 104},       // reverses before crossing 800
      {100, 536, 2, 1, 102, 535, 104, 534},       // and before crossing 600
      {1, 1, -3, -3, 4, 4, 7, 7},                 // bounces off the top and left
  };
  for (const Case& c : cases) {
    game::TTor& rock = AddRock(c.x, c.y, c.dx, c.dy);
    Render();
    EXPECT_EQ(std::pair(rock.X, rock.Y), std::pair(c.x1, c.y1)) << c.x << "," << c.y << " " << c.dx;
    Render();
    EXPECT_EQ(std::pair(rock.X, rock.Y), std::pair(c.x2, c.y2)) << c.x << "," << c.y << " " << c.dx;
    EmptyField();
  }
}

// Frames run up to 35 and wrap to 0.
TEST_F(RockTest, TurnsThroughItsCellsAndDrawsThem) {
  game::TTor& rock = AddRock(200, 200, 2, 2, 34);
  Render();
  EXPECT_EQ(rock.Frame, 35);
  Render();
  EXPECT_EQ(rock.Frame, 0);
  // Cell 35 of the strip was drawn where the rock stood, its black left out.
  const auto& atlas = form->Image1.Bitmap;
  const auto& frame = Frame();
  int drawn = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The source is cell 35's square in Image1: column 5, row 5 of 64-pixel cells starting 384
      // pixels down. Black pixels are skipped, as transparent.
      const auto src = atlas.Pixel(5 * 64 + x, 384 + 5 * 64 + y);
      // The rock moved from 200 by 2 twice, so cell 35 was drawn at 204 during the second pass.
      if (src != 0) drawn += frame.Pixel(204 + x, 204 + y) == src;
    }
  EXPECT_GT(drawn, 0);
}

// The first Hit plays sound 3 and starts the explosion. Five passes advance Frame from 1 to 5 in
// place, and the sixth ends it. Points depend on ShipHealth out of 100: 100 gives 4, 49 gives 1,
// and 24 or 0 give nothing.
TEST_F(RockTest, ExplosionRunsSixStepsThenSplitsAndScores) {
  struct Case {
    int health;
    int points;
  };
  for (const Case c : {Case{100, 4}, Case{49, 1}, Case{24, 0}, Case{0, 0}}) {
    EmptyField();
    game::Score = 10;
    game::ShipHealth = c.health;
    game::ShipMaxHealth = 100;
    game::TTor& rock = AddRock(300, 200, 2, 2);
    rock.Hit(0, &Objects());
    rock.Hit(0, &Objects());
    EXPECT_EQ(Sounds(), std::vector<int>{3}) << "a second hit is ignored";
    for (int step = 0; step < 5; ++step) {
      Render();
      ASSERT_EQ(Objects()[0], &rock);
      EXPECT_EQ(rock.Frame, step + 1);
      EXPECT_EQ(std::pair(rock.X, rock.Y), std::pair(300, 200)) << "an exploding rock stays put";
    }
    Render();
    EXPECT_EQ(game::Score, 10 + c.points) << c.health;
    // Counted in the pass in which it ends, as are its fragments, stepped in that pass too.
    EXPECT_EQ(game::AsteroidCount, 4);
    int medium = 0;
    for (int i = 0; i < Objects().Count(); ++i) medium += Objects()[i]->ClassName() == "TOscoloc1";
    EXPECT_EQ(medium, 3);
  }
}

TEST_F(RockTest, FragmentsHeadUpLeftUpRightDownLeft) {
  game::ShipMaxHealth = 100;
  for (int trial = 0; trial < 20; ++trial) {
    EmptyField();
    game::TTor& rock = AddRock(300, 200, 2, 2);
    rock.Exploding = true;
    // Frame 5 of an exploding rock is the last explosion step, so this one Step splits it.
    rock.Frame = 5;
    platform::TCanvas canvas(Scene().BackBuffer);
    rock.Step(canvas, Objects(), 0);
    std::vector<game::TTor*> fragments;
    for (int i = 0; i < Objects().Count(); ++i)
      if (Objects()[i]->ClassName() == "TOscoloc1") fragments.push_back(Objects()[i]);
    ASSERT_EQ(fragments.size(), 3u);
    // Fragments are expected in list order with frames 0, 10 and 5, heading up-left, up-right and
    // down-left from the rock's spot.
    const int frames[] = {0, 10, 5};
    const int signs[][2] = {{-1, -1}, {1, -1}, {-1, 1}};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(fragments[k]->Frame, frames[k]);
      EXPECT_EQ(std::pair(fragments[k]->X, fragments[k]->Y), std::pair(300, 200));
      EXPECT_LT(std::abs(fragments[k]->DX), 4);
      EXPECT_TRUE(fragments[k]->DX * signs[k][0] >= 0) << k;
      EXPECT_TRUE(fragments[k]->DY * signs[k][1] >= 0) << k;
    }
  }
}

}  // namespace

/*
 * Tests the shot entity, TRoute, on an emptied field. Each case adds a shot and sometimes targets,
 * then runs a render pass or calls Step directly. It then checks the shot's position, the drawn
 * pixels, whether the shot stays in the list and stays Active, which targets explode, and the
 * sounds played. The expectations fix the order inside one step: move, draw to the next point,
 * leave if that point is outside, otherwise probe for strikes.
 */
#include <memory>
#include <vector>

#include "game_fixture.h"

namespace {

using game::TRoute;
using game::TTor;

constexpr platform::TColor ShotColor = platform::RGB(208, 255, 0);
// SetUp fills Image4 with this colour, so any pixel the shot did not paint reads as Backdrop.
constexpr platform::TColor Backdrop = platform::RGB(16, 16, 16);

class RouteTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    EmptyField();
    // An empty pass shows Image4 as the frame (the scene tests check this), so this fill is what a
    // clean pixel looks like.
    form->Image4.Bitmap.Fill(Backdrop);
  }

  // The shot gets no atlas, and the fixture's list takes ownership of it; the returned reference
  // is used while the list still holds it.
  TRoute& AddShot(int x, int y, double dx, double dy) {
    auto shot = std::make_unique<TRoute>();
    shot->Setup(0, x, y, dx, dy, nullptr, nullptr);
    return Add(std::move(shot));
  }

  // A small chip standing still for this pass.
  TTor& AddChip(int x, int y) {
    auto chip = std::make_unique<game::TOscoloc2>();
    chip->Setup(0, x, y, 0, 0, Atlas(), nullptr);
    return Add(std::move(chip));
  }
};

// The shot starts at 100 and moves 24, so X becomes 124. It then draws to the next point at 148.
// The start at 100 and the pixel at 152, past the line's end, stay Backdrop.
TEST_F(RouteTest, FirstStepMovesThenDrawsToTheNextPoint) {
  TRoute& shot = AddShot(100, 300, 24, 0);
  Render();
  EXPECT_EQ(shot.X, 124);
  EXPECT_EQ(shot.Y, 300);
  EXPECT_EQ(Frame().Pixel(124, 300), ShotColor);
  EXPECT_EQ(Frame().Pixel(148, 300), ShotColor);
  EXPECT_EQ(Frame().Pixel(136, 301), ShotColor);  // three pixels wide
  EXPECT_EQ(Frame().Pixel(100, 300), Backdrop);
  EXPECT_EQ(Frame().Pixel(152, 300), Backdrop);
}

// The limits are 800 - 16 = 784 and 600 - 16 = 584. A shot at 737 moves to 761, its next point is
// 785, and it is removed. A shot at 736 reaches 760, its next point is 784, and it stays.
TEST_F(RouteTest, LeavesWhenItsNextPointIsOutside) {
  // Each shot takes one step; the right and bottom limits keep 16 pixels.
  struct Case {
    const char* name;
    int x, y;
    double dx, dy;
    bool stays;
  };
  const Case cases[] = {
      {"right, next at 784", 736, 300, 24, 0, true},
      {"right, next at 785", 737, 300, 24, 0, false},
      {"bottom, next at 584", 300, 536, 0, 24, true},
      {"bottom, next at 585", 300, 537, 0, 24, false},
      {"left, next at 0", 48, 300, -24, 0, true},
      {"left, next at -1", 47, 300, -24, 0, false},
      {"top, next at 0", 300, 48, 0, -24, true},
      {"top, next at -1", 300, 47, 0, -24, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyField();
    AddShot(c.x, c.y, c.dx, c.dy);
    Render();
    // The pixel at the moved position is painted even when the shot leaves in this pass.
    EXPECT_EQ(Objects().Count(), c.stays ? 1 : 0);
    // Drawn on its last tick too.
    EXPECT_EQ(Frame().Pixel(c.x + static_cast<int>(c.dx), c.y + static_cast<int>(c.dy)), ShotColor);
  }
}

// The shot moves to 761 and its next point 785 is outside, so it leaves before any probe; the chip
// covering (785, 292) is never tested.
TEST_F(RouteTest, NoStrikeTestInTheTickItLeaves) {
  AddShot(737, 292, 24, 0);
  TTor& chip = AddChip(770, 290);  // holds (785, 292), the next point
  Render();
  EXPECT_FALSE(chip.Exploding);
}

// The shot stands at 124 after its move; next point 148, half-way 136.
TEST_F(RouteTest, ProbePoints) {
  // Chip offsets show the probes: 140 covers 148, 112 covers 124 and 128 covers 136. A chip at 148
  // does not hold its own left-edge column.
  struct Case {
    const char* name;
    int chipX;
    bool struck;
  };
  const Case cases[] = {
      {"next point", 140, true},
      {"current point", 112, true},
      {"half-way point", 128, true},
      {"the point it was made at", 92, false},
      {"next point on the left edge", 148, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyField();
    TRoute& shot = AddShot(100, 300, 24, 0);
    TTor& chip = AddChip(c.chipX, 292);
    Render();
    EXPECT_EQ(chip.Exploding, c.struck);
    EXPECT_EQ(shot.Active, !c.struck);
  }
}

// A single strike hits every target holding any probe point. The sounds come in list order: 5 for
// each chip, then 3 for the rock.
TEST_F(RouteTest, StrikesEveryTargetHoldingAPointInItsFirstStrike) {
  TRoute& shot = AddShot(100, 300, 24, 0);
  TTor& first = AddChip(140, 292);
  TTor& second = AddChip(112, 292);
  TTor& rock = AddRock(110, 260, 0, 0);
  // Reading Sounds() empties the record, so the later read holds only this pass's sounds.
  Sounds();
  Render();
  EXPECT_TRUE(first.Exploding);
  EXPECT_TRUE(second.Exploding);
  EXPECT_TRUE(rock.Exploding);
  EXPECT_FALSE(shot.Active);
  EXPECT_EQ(Sounds(), (std::vector<int>{5, 5, 3}));
}

// An inactive shot still moves but draws nothing and tests nothing.
TEST_F(RouteTest, ASpentShotFliesOnUnseenAndStrikesNothing) {
  TRoute& shot = AddShot(100, 300, 24, 0);
  shot.Active = false;
  TTor& chip = AddChip(140, 292);
  Render();
  EXPECT_EQ(shot.X, 124);
  EXPECT_FALSE(chip.Exploding);
  EXPECT_EQ(Frame().Pixel(130, 300), Backdrop);
}

// Touching an already exploding rock spends the shot without a new hit. The rock's frame goes from
// 3 to 4 by its own step alone, and no sound plays.
TEST_F(RouteTest, AnExplodingRockSpendsTheShotUnchanged) {
  TRoute& shot = AddShot(100, 300, 24, 0);
  TTor& rock = AddRock(110, 260, 0, 0);
  rock.Hit(1, &Objects());
  rock.Frame = 3;
  Sounds();
  Render();
  EXPECT_FALSE(shot.Active);
  EXPECT_EQ(rock.Frame, 4);  // only its own step advanced it
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(RouteTest, WhatAStrikeDoesByClass) {
  struct Case {
    const char* name;
    std::unique_ptr<TTor> (*make)();
    bool struck;
  };
  const Case cases[] = {
      {"prize", []() -> std::unique_ptr<TTor> { return std::make_unique<game::TPrizeNon>(); },
       true},
      {"birth", []() -> std::unique_ptr<TTor> { return std::make_unique<game::TBIRTH>(); }, true},
      {"debris", []() -> std::unique_ptr<TTor> { return std::make_unique<game::TOscRocket>(); },
       true},
      {"ship", []() -> std::unique_ptr<TTor> { return std::make_unique<game::TRocket>(); }, false},
      {"panel", []() -> std::unique_ptr<TTor> { return std::make_unique<game::TSystemPanel>(); },
       false},
      {"another shot", []() -> std::unique_ptr<TTor> { return std::make_unique<TRoute>(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyField();
    platform::TCanvas canvas(Scene().BackBuffer);
    TRoute& shot = AddShot(100, 300, 24, 0);
    auto target = c.make();
    target->Setup(0, 110, 270, 0, 0, nullptr, nullptr);
    target->Frame = 3;
    TTor& ref = Add(std::move(target));
    // The shot is at index 0 of the list; stepping it directly isolates the strike from the
    // target's own step.
    shot.Step(canvas, Objects(), 0);
    EXPECT_EQ(shot.Active, !c.struck);
    EXPECT_EQ(ref.Exploding, c.struck);
    if (c.struck) {
      EXPECT_EQ(ref.Frame, 0);
    }
  }
}

// Striking the prize only explodes it: it is not collected and the score is untouched. Sound 9 is
// the only sound.
TEST_F(RouteTest, AStruckPrizeGivesNothing) {
  AddShot(100, 300, 24, 0);
  auto prize = std::make_unique<game::TPrizeLife>();
  prize->Setup(0, 120, 290, 0, 0, Atlas(), nullptr);
  game::TPrizeLife& ref = Add(std::move(prize));
  Sounds();
  Render();
  EXPECT_TRUE(ref.Exploding);
  EXPECT_FALSE(ref.Collected);
  EXPECT_EQ(game::Score, 0);
  EXPECT_EQ(Sounds(), std::vector<int>{9});
}

}  // namespace

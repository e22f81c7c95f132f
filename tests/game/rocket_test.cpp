/*
 * Checks the ship's step in one render pass. It covers movement and wrapping at the field edges,
 * contact found by probe points against rocks and prizes, damage and prize bonuses, volleys and
 * their energy cost, and the explosion that ends in a wreck, debris and a lost-ship banner. Most
 * tests place a ship and other entities in an empty field, call Render once or a few times, and
 * inspect fields, globals and the drained sound queue. Tick also runs the keyboard pilot, so it is
 * used where held keys matter. OfClass picks entities by their exact ClassName, in list order.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/angles.h"
#include "game_fixture.h"

namespace {

using game::TRocket;
using game::TTor;

class RocketTest : public gametest::GameTest {
 protected:
  void SetUp() override { EmptyField(); }

  // Entities of one class name, in list order.
  std::vector<TTor*> OfClass(std::string_view name) {
    // Matches the ClassName string exactly, so a subclass reporting a different name is left out.
    std::vector<TTor*> out;
    for (int i = 0; i < Objects().Count(); ++i) {
      if (Objects()[i]->ClassName() == name) out.push_back(Objects()[i]);
    }
    return out;
  }
};

TEST_F(RocketTest, WrapsAroundTheFieldEdges) {
  // Speed 6 gives a step of 5 along the axis headings.
  struct Case {
    int x, y, heading;
    int expectedX, expectedY;
  };
  // At heading 18 and speed 6 the step is −5. From −60 the ship reaches −65, and −65 + 64 < 0, so
  // it wraps to 795. From −59 it reaches −64, and the sum is exactly 0, so it stays. The right,
  // bottom and top edges follow the same pattern.
  const Case cases[] = {
      {-60, 100, 18, 795, 100},  // leaving left
      {-59, 100, 18, -64, 100},  // X + DX + 64 = 0: not yet
      {860, 100, 0, -59, 100},   // leaving right
      {859, 100, 0, 864, 100},   // X + DX - 64 = 800: not yet
      {100, 660, 9, 100, -59},   // leaving at the bottom
      {100, -60, 27, 100, 659},  // leaving at the top: back below the field
      {100, -59, 27, 100, -64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from (" << c.x << ", " << c.y << ") heading " << c.heading);
    EmptyField();
    TRocket& ship = AddShip(c.x, c.y, c.heading);
    ship.Speed = 6;
    Render();
    EXPECT_EQ(ship.X, c.expectedX);
    EXPECT_EQ(ship.Y, c.expectedY);
  }
}

TEST_F(RocketTest, SpeedOneStandsStill) {
  // Speed −1 leaves the ship in place. Speed 2 at heading 0 moves it 1 pixel.
  TRocket& ship = AddShip(300, 300, 4);
  ship.Speed = -1;
  Render();
  EXPECT_EQ(ship.X, 300);
  EXPECT_EQ(ship.Y, 300);
  ship.Frame = 0;
  ship.Speed = 2;
  Render();
  EXPECT_EQ(ship.X, 301);
}

TEST_F(RocketTest, SpeedOneStandsStillOnEveryHeading) {
  TRocket& ship = AddShip(300, 300, 0);
  for (const double speed : {1.0, -1.0}) {
    // Every heading from 0 to MaxHeading, at both +1 and −1, must leave the position unchanged.
    for (int heading = 0; heading <= game::MaxHeading; ++heading) {
      ship.Frame = heading;
      ship.Speed = speed;
      Render();
      ASSERT_EQ(std::pair(ship.X, ship.Y), std::pair(300, 300))
          << "speed " << speed << " heading " << heading;
    }
  }
}

// Heading 4 points down-right: nose (24, 20), half (12, 10), relative to
// the centre. A 16 x 16 chip centred on one probe point contains no other.
TEST_F(RocketTest, ProbePointsFindContact) {
  struct Case {
    const char* name;
    int px, py;
    bool contact;
  };
  // The ship's centre is (332, 332). The 16 × 16 chip is centred on centre + (px, py), so it
  // covers exactly one probe point. Contact makes the chip explode and costs 4 health.
  const Case cases[] = {
      {"centre", 0, 0, true},
      {"nose", 24, 20, true},
      {"nose mirrored in x", -24, 20, true},
      {"nose mirrored in y", 24, -20, true},
      {"half nose", 12, 10, true},
      {"half mirrored in x", -12, 10, true},
      {"half mirrored in y", 12, -10, true},
      {"straight behind", -24, -20, false},
      {"half behind", -12, -10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyField();
    TRocket& ship = AddShip(300, 300, 4);
    TTor& chip = AddAt<game::TOscoloc2>(332 + c.px - 8, 332 + c.py - 8);
    Render();
    EXPECT_EQ(chip.Exploding, c.contact);
    EXPECT_EQ(ship.Health, c.contact ? 96 : 100);
  }
}

TEST_F(RocketTest, AProbePointOnAnEdgeIsNoContact) {
  TRocket& ship = AddShip(300, 300, 4);
  // The chip's left edge passes through the centre probe. That counts as no contact, so the
  // overlap test treats the edge as outside.
  TTor& chip = AddAt<game::TOscoloc2>(332, 332 - 8);  // left edge through the centre
  Render();
  EXPECT_FALSE(chip.Exploding);
  EXPECT_EQ(ship.Health, 100);
}

TEST_F(RocketTest, RockDamageBySize) {
  struct Case {
    const char* name;
    std::unique_ptr<TTor> (*make)();
    int damage;
    int sound;
  };
  // Damage by size is 15, 10 and 4, with sounds 3, 4 and 5. Invulnerability spares the health, but
  // the rock still explodes and its sound still plays.
  const Case cases[] = {
      {"large", [] { return std::unique_ptr<TTor>(new TTor); }, 15, 3},
      {"medium", [] { return std::unique_ptr<TTor>(new game::TOscoloc1); }, 10, 4},
      {"small", [] { return std::unique_ptr<TTor>(new game::TOscoloc2); }, 4, 5},
  };
  for (const Case& c : cases) {
    for (const bool invulnerable : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (invulnerable ? " invulnerable" : ""));
      EmptyField();
      game::Invulnerable = invulnerable;
      TRocket& ship = AddShip(300, 300, 27);
      auto rock = c.make();
      // A rock at (326, 326) covers the ship's centre probe at (332, 332).
      rock->Setup(0, 326, 326, 0, 0, Atlas(), nullptr);
      TTor& ref = Add(std::move(rock));
      Sounds();
      Render();
      EXPECT_TRUE(ref.Exploding);
      EXPECT_EQ(ship.Health, invulnerable ? 100 : 100 - c.damage);
      EXPECT_EQ(Sounds(), std::vector<int>{c.sound});
    }
  }
}

TEST_F(RocketTest, EveryTickOfContactCountsButTheRockExplodesOnce) {
  TRocket& ship = AddShip(300, 300, 27);
  TTor& rock = AddRock(300, 300, 0, 0);
  AddAt<game::TOscoloc2>(326, 326);
  // Hit rocks stop moving and stay over the centre.
  for (int i = 0; i < 3; ++i) Render();
  EXPECT_TRUE(rock.Exploding);
  // Contact lasts three ticks, each costing 15 + 4: 100 − 57 = 43. Each rock's sound plays only
  // once.
  EXPECT_EQ(ship.Health, 100 - 3 * (15 + 4));
  const std::vector<int> sounds = Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 3), 1);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 5), 1);
}

TEST_F(RocketTest, OnlyExactRockAndPrizeClassesCollide) {
  // Carries the name "TTor" but is another class: the pass must not match it.
  struct PaintedRock : TTor {};
  TRocket& ship = AddShip(300, 300, 27);
  TTor& painted = AddAt<PaintedRock>(300, 300);
  TTor& debris = AddAt<game::TOscRocket>(300, 300);
  Render();
  EXPECT_EQ(ship.Health, 100);
  EXPECT_FALSE(painted.Exploding);
  EXPECT_FALSE(debris.Exploding);
}

TEST_F(RocketTest, LastHealthLostStartsTheExplosionInTheSameTick) {
  TRocket& ship = AddShip(300, 300, 27);
  ship.Health = 10;
  AddAt<game::TOscoloc2>(326, 326);
  Render();
  EXPECT_EQ(ship.Health, 6);
  // ShipHealth mirrors the ship's health after the hit.
  EXPECT_EQ(game::ShipHealth, 6);
  AddRock(310, 310, 0, 0);
  Render();
  // 6 - 4 - 15 = -13: the exploding tick marks the hull at once.
  EXPECT_EQ(ship.Health, TRocket::ExplodingMark);
  EXPECT_EQ(game::ShipHealth, 0);
  // The explosion starts in the same pass: Frame is already 1.
  EXPECT_EQ(ship.Frame, 1);
}

TEST_F(RocketTest, PrizesPayBenefitAndBonus) {
  struct Case {
    const char* name;
    std::unique_ptr<TTor> (*make)();
    int health, weapon, superShot;
    int expectedHealth, expectedWeapon, expectedSuperShot, bonus;
  };
  // Health 84 gains 15 to reach 99, while health 85 stays unchanged. Weapon level rises by 1 but
  // stays at 2 once there. Super-shot is set to 500. The bonuses are 5, 10 and 15, and each prize
  // plays sound 9.
  const Case cases[] = {
      {"health 84", [] { return std::unique_ptr<TTor>(new game::TPrizeLife); }, 84, 0, 0, 99, 0, 0,
       5},
      {"health 85 stays", [] { return std::unique_ptr<TTor>(new game::TPrizeLife); }, 85, 0, 0, 85,
       0, 0, 5},
      {"weapon", [] { return std::unique_ptr<TTor>(new game::TPrizeEnergy); }, 100, 0, 0, 100, 1, 0,
       10},
      {"third weapon", [] { return std::unique_ptr<TTor>(new game::TPrizeEnergy); }, 100, 2, 0, 100,
       2, 0, 10},
      // The count is set back to 500, not added to.
      {"super-shot", [] { return std::unique_ptr<TTor>(new game::TPrizeNon); }, 100, 0, 200, 100, 0,
       500, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyField();
    TRocket& ship = AddShip(300, 300, 27);
    ship.Health = c.health;
    game::WeaponLevel = c.weapon;
    game::SuperShotTicks = c.superShot;
    game::Score = 1000;
    auto prize = c.make();
    prize->Setup(0, 316, 316, 0, 0, Atlas(), nullptr);
    Add(std::move(prize));
    Sounds();
    Render();
    EXPECT_EQ(ship.Health, c.expectedHealth);
    EXPECT_EQ(game::WeaponLevel, c.expectedWeapon);
    EXPECT_EQ(game::SuperShotTicks, c.expectedSuperShot);
    EXPECT_EQ(game::Score, 1000 + c.bonus);
    EXPECT_EQ(Sounds(), std::vector<int>{9});
    // Collected: gone at its own next step, which came in this pass.
    EXPECT_EQ(Objects().Count(), 1);
  }
}

TEST_F(RocketTest, AnEndingPrizePaysOnEveryTickOfContact) {
  TRocket& ship = AddShip(300, 300, 27);
  ship.Health = 10;
  auto prize = std::make_unique<game::TPrizeLife>();
  prize->Setup(0, 316, 316, 0, 0, Atlas(), nullptr);
  game::TPrizeLife& ref = Add(std::move(prize));
  // Already ending, yet it keeps paying on each of five ticks of contact: health 10 + 5 × 15 = 85
  // and score 5 × 5 = 25.
  ref.Hit(3, &Objects());  // struck by a shot: five explosion ticks
  for (int i = 0; i < 5; ++i) Render();
  EXPECT_EQ(ship.Health, 10 + 5 * 15);
  EXPECT_EQ(game::Score, 5 * 5);
}

TEST_F(RocketTest, VolleysByWeaponLevel) {
  // Heading 27 (up), centre (400, 300); shots step (0, -24) and take their
  // first step in the pass that made them.
  struct Case {
    int weapon;
    std::vector<platform::TPoint> shots;
  };
  // Weapon 0 fires one shot from the nose. Weapon 1 fires two side shots at x 419 and 380. Weapon
  // 2 fires both side shots plus the nose shot. Every shot is listed after its first step of −24.
  const Case cases[] = {
      {0, {{400, 276}}},
      {1, {{419, 262}, {380, 262}}},
      {2, {{419, 262}, {380, 262}, {400, 276}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "weapon level " << c.weapon);
    EmptyField();
    TRocket& ship = AddShip(368, 268, 27);
    game::WeaponLevel = c.weapon;
    ship.FireRequest = TRocket::FireMark;
    ship.FireDelay = 2;
    Sounds();
    Render();
    std::vector<platform::TPoint> shots;
    for (TTor* shot : OfClass("TRoute")) {
      shots.push_back({shot->X, shot->Y});
      EXPECT_EQ(shot->DX, 0);
      EXPECT_EQ(shot->DY, -24);
    }
    EXPECT_EQ(shots, c.shots);
    // A volley plays sound 0 and clears FireRequest.
    EXPECT_EQ(Sounds(), std::vector<int>{0});
    EXPECT_EQ(ship.FireRequest, 0);
  }
}

TEST_F(RocketTest, VolleyCostAndTheDoubleStep) {
  struct Case {
    const char* name;
    int energy, superShot;
    int expectedEnergy, expectedSuperShot;
  };
  // Each ship step regains 5 energy and, during super-shot, counts SuperShotTicks down by 1. The
  // firing pass steps twice. So 1000 − 100 + 2 × 5 = 910, 0 − 100 + 10 = −90, and a free
  // super-shot gives 500 + 10 = 510 with 10 − 2 = 8 ticks left.
  const Case cases[] = {
      {"full energy", 1000, 0, 910, 0},
      // A stop key emptied the energy while the request waited: it still fires.
      {"emptied while waiting", 0, 0, -90, 0},
      {"super-shot is free", 500, 10, 510, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyField();
    TRocket& ship = AddShip(100, 300, 0);
    ship.Speed = 6;  // 5 pixels a step
    ship.Energy = c.energy;
    game::SuperShotTicks = c.superShot;
    ship.FireRequest = TRocket::FireMark;
    ship.FireDelay = 2;
    Render();
    // The list grew, so the scene stepped the ship twice in this pass.
    EXPECT_EQ(ship.X, 110);
    EXPECT_EQ(ship.Energy, c.expectedEnergy);
    EXPECT_EQ(game::SuperShotTicks, c.expectedSuperShot);
  }
}

TEST_F(RocketTest, HeldTriggerFiresEveryThirdTick) {
  TRocket& ship = AddShip(368, 268, 27);
  // Space stays held through all nine ticks, so the keyboard pilot requests fire each time the
  // delay allows.
  backend.PressKey(platform::vk::Space);
  std::vector<int> energy;
  std::vector<int> volleyTicks;
  Sounds();
  for (int tick = 1; tick <= 9; ++tick) {
    Tick();
    energy.push_back(ship.Energy);
    const std::vector<int> sounds = Sounds();
    if (std::count(sounds.begin(), sounds.end(), 0) > 0) volleyTicks.push_back(tick);
  }
  EXPECT_EQ(volleyTicks, (std::vector<int>{3, 6, 9}));
  // Each volley costs 100 and its cycle regains 20.
  EXPECT_EQ(energy, (std::vector<int>{1000, 1000, 910, 915, 920, 830, 835, 840, 750}));
}

TEST_F(RocketTest, ExplosionEndsInAWreck) {
  TRocket& ship = AddShip(200, 150, 27);
  // Health 0 starts the explosion. Frames 1 to 5 follow, with no sound, while the weapon level and
  // super-shot are cleared.
  ship.Health = 0;
  game::WeaponLevel = 2;
  game::SuperShotTicks = 100;
  game::ShipInPlay = true;
  Sounds();
  for (int pass = 1; pass <= 5; ++pass) {
    Render();
    ASSERT_EQ(Scene().Ship, &ship);
    EXPECT_EQ(ship.Health, TRocket::ExplodingMark);
    EXPECT_EQ(ship.Frame, pass);
    EXPECT_EQ(game::WeaponLevel, 0);
    EXPECT_EQ(game::SuperShotTicks, 0);
  }
  EXPECT_TRUE(Sounds().empty());
  // The sixth pass turns the ship into a wreck.
  Render();

  EXPECT_EQ(Scene().Ship, nullptr);
  EXPECT_TRUE(OfClass("TRocket").empty());
  // Five lives become four. ShipInPlay clears, BannerShowing is set and sound 8 plays.
  EXPECT_EQ(Scene().Lives, 4);
  EXPECT_FALSE(game::ShipInPlay);
  EXPECT_TRUE(game::BannerShowing);
  EXPECT_EQ(Sounds(), std::vector<int>{8});

  ASSERT_GE(Objects().Count(), 1);
  // The lost-ship banner is the first entity in the list.
  auto* banner = dynamic_cast<game::TGameMessage*>(Objects()[0]);
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->Kind, game::TGameMessage::ShipLost);

  struct Piece {
    int size, columns, stripTop;
  };
  // The wreck yields two 64-pixel pieces and three 32-pixel pieces, each with its own atlas strip,
  // column count and buffer.
  const Piece expected[] = {
      {64, 6, 1088}, {64, 6, 1152}, {32, 12, 1216}, {32, 12, 1248}, {32, 12, 1280}};
  const std::vector<TTor*> pieces = OfClass("TOscRocket");
  ASSERT_EQ(pieces.size(), 5u);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "piece " << i + 1);
    EXPECT_EQ(pieces[i]->Width, expected[i].size);
    EXPECT_EQ(pieces[i]->Height, expected[i].size);
    EXPECT_EQ(pieces[i]->Columns, expected[i].columns);
    EXPECT_EQ(pieces[i]->StripTop, expected[i].stripTop);
    EXPECT_NE(pieces[i]->Buffer, nullptr);
    // Made rightward and upward; a slow vertical part turns downward.
    EXPECT_GE(pieces[i]->DX, 1.0);
  }
}

TEST_F(RocketTest, AnExplodingShipNeitherCollidesNorFiresNorRegains) {
  TRocket& ship = AddShip(300, 300, 27);
  // Already exploding at frame 1, the ship ignores the chip over its centre. It neither fires nor
  // regains energy, and it stays put despite speed 6. Only its frame advances, to 2.
  ship.Health = TRocket::ExplodingMark;
  ship.Frame = 1;
  ship.Energy = 500;
  ship.Speed = 6;
  ship.FireRequest = TRocket::FireMark;
  ship.FireDelay = 2;
  TTor& chip = AddAt<game::TOscoloc2>(326, 326);  // over the centre
  Sounds();
  Render();
  EXPECT_FALSE(chip.Exploding);
  EXPECT_EQ(ship.Health, TRocket::ExplodingMark);
  EXPECT_EQ(ship.Energy, 500);
  EXPECT_EQ(ship.FireRequest, TRocket::FireMark);
  EXPECT_TRUE(OfClass("TRoute").empty());
  EXPECT_EQ(std::pair(ship.X, ship.Y), std::pair(300, 300));
  EXPECT_EQ(ship.Frame, 2);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(RocketTest, TheLostShipsBannerHasItsBoundsThereButDrawsInTheMiddle) {
  form->Image1.Bitmap = gametest::EncodedAtlas();
  form->Image4.Bitmap.Fill(platform::RGB(16, 16, 16));
  TRocket& ship = AddShip(100, 50, 27);
  ship.Health = TRocket::ExplodingMark;
  // Frame 5 is the last explosion cell, so this pass produces the wreck and its banner.
  ship.Frame = 5;
  Render();
  const std::vector<TTor*> banners = OfClass("TGameMessage");
  ASSERT_EQ(banners.size(), 1u);
  platform::TRect bounds;
  banners[0]->GetBounds(bounds);
  // The banner's bounds are the ship's 64 × 64 box at (100, 50).
  EXPECT_EQ(bounds, (platform::TRect{100, 50, 164, 114}));
  // Drawn in the same pass, stretched from "Problems?" at (0, 1032).
  EXPECT_EQ(gametest::Decode(Frame().Pixel(320, 260)), (platform::TPoint{0, 1032}));
  // The bottom-right pixel (479, 339) decodes to row 1032 + 53.
  EXPECT_EQ(gametest::Decode(Frame().Pixel(479, 339)).Y, 1032 + 53);
  // One pixel left of the stretched area is not drawn from the banner's atlas rows.
  EXPECT_EQ(gametest::Decode(Frame().Pixel(319, 260)).Y, -1);
}

TEST_F(RocketTest, WreckDrawsHorizontalBeforeVertical) {
  TRocket& ship = AddShip(200, 150, 27);
  ship.Health = ship.ExplodingMark;
  ship.Frame = 5;
  // A copy of the generator replays the draws that the wreck will make.
  game::TRandom replay = game::Rng();
  // Take the pieces before their first step: step the ship alone.
  platform::TCanvas canvas(Scene().BackBuffer);
  ship.Step(canvas, Objects(), Objects().IndexOf(&ship));
  const std::vector<TTor*> pieces = OfClass("TOscRocket");
  ASSERT_EQ(pieces.size(), 5u);
  for (TTor* piece : pieces) {
    // Each piece draws DX, then a negated DY, from the generator in turn. Both are divided by 100,
    // so each lies between 0 and 9.99 in size.
    const double dx = replay.Next(1000) / 100.0;
    const double dy = -replay.Next(1000) / 100.0;
    EXPECT_EQ(piece->DX, dx);
    EXPECT_EQ(piece->DY, dy);
    // Pieces start at the ship's top-left corner with frame 0, since they have not yet stepped.
    EXPECT_EQ(piece->X, 200);
    EXPECT_EQ(piece->Y, 150);
    EXPECT_EQ(piece->Frame, 0);
  }
}

TEST_F(RocketTest, DestroyingTheShipClearsTheScenesShip) {
  TRocket& ship = AddShip(200, 150, 27);
  ASSERT_EQ(Scene().Ship, &ship);
  (void)Objects().Extract(Objects().IndexOf(&ship));
  EXPECT_EQ(Scene().Ship, nullptr);
  EXPECT_EQ(Scene().Lives, 5);
}

}  // namespace

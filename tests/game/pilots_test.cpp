/*
 * Drives the form's keyboard pilot and demo pilot against a ship in an otherwise empty field. It
 * checks their effect on the ship's Frame (heading), Speed, Energy and FireRequest, on the globals
 * Gear, Invulnerable, TurnInput and DemoKeys, and on the sounds queued. Keyboard tests hold keys
 * on the backend around one KeyboardPilot call. Demo tests run DemoPilot until the ship settles,
 * then measure the angle between its heading and the chosen rock. ApplyDemoKeys is tested on its
 * own: it acts on DemoKeys and then empties them.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "game/angles.h"
#include "game_fixture.h"

namespace {

using game::TRocket;
using game::TTor;
namespace vk = platform::vk;

class PilotTest : public gametest::GameTest {
 protected:
  void SetUp() override { EmptyField(); }

  // One keyboard tick of the pilot alone, with these keys held.
  void Pilot(const std::vector<int>& keys) {
    // Keys are held for this one call only and released afterwards, so the next case starts with
    // no keys held.
    for (int k : keys) backend.PressKey(k);
    form->KeyboardPilot();
    for (int k : keys) backend.ReleaseKey(k);
  }

  // Degrees between where the ship faces and where the target's centre lies.
  static double FacingError(const TRocket& ship, const TTor& target) {
    // A long vector (scale 10000) keeps the integer rounding of HeadingVector from shifting the
    // angle noticeably.
    const game::TIntPair v = game::HeadingVector(ship.Frame, 10000);
    const double facing = std::atan2(v.Y, v.X);
    // The ship's centre is taken as its top-left plus 32 on each axis. The target's centre comes
    // from its own Width and Height.
    const double toward = std::atan2((target.Y + target.Height / 2) - (ship.Y + 32),
                                     (target.X + target.Width / 2) - (ship.X + 32));
    double diff = std::fabs(facing - toward) * 180 / std::numbers::pi;
    // Folds the difference into 0 to 180. A facing of 350° against a bearing of 10° gives 340,
    // which becomes 20.
    if (diff > 180) diff = 360 - diff;
    return diff;
  }

  // The demo pilot until the ship faces its goal (it turns one step a tick).
  void DemoUntilSettled() {
    // Headings run from 0 to 35 and wrap, so any turn takes fewer than 36 single steps. 40 ticks
    // always suffice.
    for (int i = 0; i < 40; ++i) form->DemoPilot();
  }
};

TEST_F(PilotTest, CommandTable) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int frame, gear;
    double speed;
    int energy, superShot;
    int expectedFrame, expectedGear;
    double expectedSpeed;
    int expectedEnergy, expectedRequest;
    std::vector<int> sounds;
  };
  // Each row gives its keys, the starting Frame, Gear, Speed, Energy and SuperShotTicks, and the
  // expected results. The thrust limit behaves as 4 × gear (20 at gear 5, 8 at gear 2). A stop
  // needs energy above 50 and then empties it. Fire needs energy above 100 unless super-shot is
  // active, and it sets a request of 55. Turning plays sound 7 and thrust plays sound 6, except
  // where a heading wraps or a limit holds.
  const Case cases[] = {
      {"left from 1", {vk::Left}, 1, 1, 0, 1000, 0, 0, 1, 0, 1000, 0, {7}},
      {"left from 0 wraps silently", {'H'}, 0, 1, 0, 1000, 0, 35, 1, 0, 1000, 0, {}},
      {"right from 34", {vk::Right}, 34, 1, 0, 1000, 0, 35, 1, 0, 1000, 0, {7}},
      {"right from 35 wraps silently", {vk::Numpad6}, 35, 1, 0, 1000, 0, 0, 1, 0, 1000, 0, {}},
      {"left and right turn right", {vk::Left, vk::Right}, 5, 1, 0, 1000, 0, 6, 1, 0, 1000, 0, {7}},
      {"up and down brake", {vk::Up, vk::Down}, 5, 1, 0, 1000, 0, 5, 1, -1, 1000, 0, {7}},
      {"thrust", {'K'}, 5, 5, 19, 1000, 0, 5, 5, 20, 1000, 0, {6}},
      {"thrust at the gear's limit", {vk::Up}, 5, 5, 20, 1000, 0, 5, 5, 20, 1000, 0, {}},
      {"lower gear keeps the speed", {'1', vk::Up}, 5, 5, 20, 1000, 0, 5, 1, 20, 1000, 0, {}},
      {"brake at the reverse limit", {'J'}, 5, 1, -4, 1000, 0, 5, 1, -4, 1000, 0, {}},
      {"highest digit wins", {'2', '4'}, 5, 1, 0, 1000, 0, 5, 4, 0, 1000, 0, {}},
      {"gear up", {vk::GearUp}, 5, 3, 0, 1000, 0, 5, 4, 0, 1000, 0, {}},
      {"gear up stops at 5", {vk::GearUp}, 5, 5, 0, 1000, 0, 5, 5, 0, 1000, 0, {}},
      {"gear down", {vk::GearDown}, 5, 3, 0, 1000, 0, 5, 2, 0, 1000, 0, {}},
      {"gear down stops at 1", {vk::GearDown}, 5, 1, 0, 1000, 0, 5, 1, 0, 1000, 0, {}},
      {"step from the digit held", {'4', vk::GearUp}, 5, 1, 0, 1000, 0, 5, 5, 0, 1000, 0, {}},
      {"step lowers the thrust limit",
       {vk::GearDown, vk::Up},
       5,
       2,
       8,
       1000,
       0,
       5,
       1,
       8,
       1000,
       0,
       {}},
      {"stop needs more than 50", {'S'}, 5, 1, 3, 50, 0, 5, 1, 3, 50, 0, {}},
      {"stop", {'S'}, 5, 1, 3, 51, 0, 5, 1, 0, 0, 0, {}},
      {"stop and boost: boost finds no energy", {'S', 'A'}, 5, 3, 3, 1000, 0, 5, 3, 0, 0, 0, {}},
      {"boost forward", {'A'}, 5, 3, 0, 1000, 0, 5, 3, 12, 0, 0, {}},
      {"boost backward", {'Z'}, 5, 3, 0, 1000, 0, 5, 3, -12, 0, 0, {}},
      {"fire needs more than 100", {vk::Space}, 5, 1, 0, 100, 0, 5, 1, 0, 100, 0, {}},
      {"fire", {vk::Space}, 5, 1, 0, 101, 0, 5, 1, 0, 101, 55, {}},
      {"super-shot fires on no energy", {vk::Space}, 5, 1, 0, 0, 1, 5, 1, 0, 0, 55, {}},
  };
  // One ship serves every case. Each case overwrites every field it later checks.
  TRocket& ship = AddShip(300, 300, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ship.Frame = c.frame;
    ship.Speed = c.speed;
    ship.Energy = c.energy;
    ship.FireRequest = 0;
    game::Gear = c.gear;
    game::SuperShotTicks = c.superShot;
    // Drains the sound queue, so only this tick's sounds are compared.
    Sounds();
    Pilot(c.keys);
    EXPECT_EQ(ship.Frame, c.expectedFrame);
    EXPECT_EQ(game::Gear, c.expectedGear);
    EXPECT_EQ(ship.Speed, c.expectedSpeed);
    EXPECT_EQ(ship.Energy, c.expectedEnergy);
    EXPECT_EQ(ship.FireRequest, c.expectedRequest);
    EXPECT_EQ(Sounds(), c.sounds);
  }
}

// Speed climbs by 1 a tick from 0 until it reaches the gear-5 limit of 20. That gives 20 thrust
// sounds; the last 5 ticks are silent.
TEST_F(PilotTest, ThrustClimbsOneStepATickUpToTheGear) {
  TRocket& ship = AddShip(300, 300, 0);
  game::Gear = 5;
  int thrustSounds = 0;
  for (int i = 0; i < 25; ++i) {
    Pilot({vk::Up});
    for (int s : Sounds()) thrustSounds += s == 6;
  }
  EXPECT_EQ(ship.Speed, 20);
  EXPECT_EQ(thrustSounds, 20);
}

// The state toggles on every tick the key stays held: true, false, true. Releasing the key leaves
// the last value in place.
TEST_F(PilotTest, InvulnerabilityFlipsOnEveryTickHeld) {
  AddShip(300, 300, 0);
  backend.PressKey(vk::Backslash);
  std::vector<bool> seen;
  for (int i = 0; i < 3; ++i) {
    form->KeyboardPilot();
    seen.push_back(game::Invulnerable);
  }
  backend.ReleaseKey(vk::Backslash);
  form->KeyboardPilot();
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(game::Invulnerable);
}

TEST_F(PilotTest, NoShipNoCommands) {
  game::Gear = 2;
  // Without a ship the gear and invulnerability keys are ignored, but Left still sets TurnInput.
  Pilot({'4', vk::GearUp, vk::Backslash, vk::Left});
  EXPECT_EQ(game::Gear, 2);
  EXPECT_FALSE(game::Invulnerable);
  // The directions are still read.
  EXPECT_EQ(game::TurnInput, -1);
}

// An exploding ship still takes turns, and its Frame then counts explosion
// cells: a held turn changes which cells show and when the wreck comes.
TEST_F(PilotTest, TurnsActOnTheExplosionCells) {
  struct Case {
    const char* name;
    int key;
    int heldTicks;
    std::vector<int> cells;  // drawn on each tick, the last one before the wreck
  };
  // Left alone, the explosion shows cells 0 to 5 and then becomes a wreck. Holding Right skips a
  // cell each tick, and holding Left keeps cell 0 for the four held ticks.
  const Case cases[] = {
      {"no key", vk::Left, 0, {0, 1, 2, 3, 4, 5}},
      {"right skips cells", vk::Right, 4, {0, 2, 4, 6}},
      {"left holds the first cell", vk::Left, 4, {0, 0, 0, 0, 1, 2, 3, 4, 5}},
  };
  form->Image1.Bitmap = gametest::EncodedAtlas();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyField();
    Scene().Lives = 5;
    TRocket& ship = AddShip(100, 100, 27);
    // Health 0 starts the explosion on the first tick.
    ship.Health = 0;
    if (c.heldTicks > 0) backend.PressKey(c.key);
    Sounds();
    for (std::size_t tick = 0; tick < c.cells.size(); ++tick) {
      SCOPED_TRACE(testing::Message() << "tick " << tick + 1);
      ASSERT_EQ(Scene().Ship, &ship);
      // The key is released at the start of tick heldTicks + 1, so it acts on exactly heldTicks
      // ticks.
      if (static_cast<int>(tick) == c.heldTicks) backend.ReleaseKey(c.key);
      Tick();
      // Debris starts further right, so the ship's left column shows its cell.
      const int cell = c.cells[tick];
      // Cell n maps to atlas column 64 × (n % 6) and row 880 + 64 × (n / 6). The extra 10 is there
      // because y 110 is 10 rows below the ship's top. For example, cell 4 decodes to (256, 890)
      // and cell 6 to (0, 954).
      EXPECT_EQ(gametest::Decode(Frame().Pixel(100, 110)),
                (platform::TPoint{64 * (cell % 6), 880 + 64 * (cell / 6) + 10}));
      const std::vector<int> sounds = Sounds();
      // The turn sound appears once for each held tick and never afterwards.
      EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 7), static_cast<int>(tick) < c.heldTicks);
    }
    EXPECT_EQ(Scene().Ship, nullptr);
    // The wreck costs one of the five lives.
    EXPECT_EQ(Scene().Lives, 4);
    backend.ReleaseKey(c.key);
  }
}

TEST_F(PilotTest, DemoFacesItsTargetAllAround) {
  for (int degrees = 0; degrees < 360; ++degrees) {
    SCOPED_TRACE(testing::Message() << "target at " << degrees << " degrees clockwise");
    EmptyField();
    TRocket& ship = AddShip(368, 268, 27);
    const double a = degrees * std::numbers::pi / 180;
    // Targets lie on a circle of radius 200 around the ship's centre (400, 300). The rock is
    // offset by 16 so that its centre sits on the circle.
    const int cx = 400 + static_cast<int>(std::lround(200 * std::cos(a)));
    const int cy = 300 + static_cast<int>(std::lround(200 * std::sin(a)));
    const TTor& rock = AddAt<game::TOscoloc1>(cx - 16, cy - 16);
    DemoUntilSettled();
    // The bearing is whole degrees and the headings ten apart.
    EXPECT_LE(FacingError(ship, rock), 5.5);
    // Once settled on its target, the demo pilot requests fire.
    EXPECT_EQ(ship.FireRequest, TRocket::FireMark);
  }
}

TEST_F(PilotTest, DemoTargetsTheNearestRockByItsCorner) {
  struct Rock {
    enum Kind { Large, Medium, Small, Prize } kind;
    int x, y;
  };
  struct Case {
    const char* name;
    std::vector<Rock> rocks;
    std::size_t expected;  // index into rocks
  };
  // Ship centre (400, 300).
  const Case cases[] = {
      // By centre the large rock is nearer (68, 98); by corner the small one (90, 105).
      {"corner, not centre", {{Rock::Large, 300, 268}, {Rock::Small, 490, 292}}, 1},
      {"prizes are no targets", {{Rock::Prize, 420, 290}, {Rock::Medium, 200, 284}}, 1},
      {"of two equally near the first", {{Rock::Small, 400, 200}, {Rock::Small, 400, 400}}, 0},
      {"of two equally near the first, reversed",
       {{Rock::Small, 400, 400}, {Rock::Small, 400, 200}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyField();
    TRocket& ship = AddShip(368, 268, 0);
    std::vector<const TTor*> rocks;
    for (const Rock& r : c.rocks) {
      // The test picks a rock class for each kind. Only the prize kind is expected to be ignored
      // as a target.
      switch (r.kind) {
        case Rock::Large:
          rocks.push_back(&AddAt<TTor>(r.x, r.y));
          break;
        case Rock::Medium:
          rocks.push_back(&AddAt<game::TOscoloc1>(r.x, r.y));
          break;
        case Rock::Small:
          rocks.push_back(&AddAt<game::TOscoloc2>(r.x, r.y));
          break;
        case Rock::Prize:
          rocks.push_back(&AddAt<game::TPrizeLife>(r.x, r.y));
          break;
      }
    }
    DemoUntilSettled();
    EXPECT_LE(FacingError(ship, *rocks[c.expected]), 5.5);
  }
}

TEST_F(PilotTest, DemoClosesInFromAfarAndBacksOffWhenNear) {
  struct Case {
    int cornerDistance;
    double expectedSpeed;
    std::vector<int> sounds;
  };
  // The chip's corner lies exactly cornerDistance to the right of the ship's centre. At 100 the
  // ship backs off (speed −1, sound 7); at 101 it closes in (speed 1, sound 6).
  const Case cases[] = {{100, -1, {7}}, {101, 1, {6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "distance " << c.cornerDistance);
    EmptyField();
    // Already facing the chip (goal heading 0), so it acts on the first tick.
    TRocket& ship = AddShip(368, 268, 0);
    AddAt<game::TOscoloc2>(400 + c.cornerDistance, 300);
    Sounds();
    form->DemoPilot();
    EXPECT_EQ(ship.Speed, c.expectedSpeed);
    EXPECT_EQ(ship.FireRequest, TRocket::FireMark);
    EXPECT_EQ(Sounds(), c.sounds);
    // DemoPilot empties the demo keys once they have been applied.
    EXPECT_TRUE(game::DemoKeys.none());
  }
}

TEST_F(PilotTest, DemoTurnsTheLongWayRoundAndFiresWithinOneStep) {
  // Starting at heading 2 with a goal of 34, the short way runs 2, 1, 0, 35, 34. The pilot instead
  // steps upward one heading a tick: 31 ticks give frames 3 to 33.
  TRocket& ship = AddShip(368, 268, 2);
  // 341 degrees clockwise from the ship: goal heading 34.
  AddAt<game::TOscoloc2>(400 + 142 - 8, 300 - 49 - 8);
  std::vector<int> frames;
  for (int i = 0; i < 31; ++i) {
    form->DemoPilot();
    frames.push_back(ship.Frame);
    if (ship.Frame < 33) {
      // No fire is requested until the heading is within one step of the goal.
      ASSERT_EQ(ship.FireRequest, 0) << "at frame " << ship.Frame;
    }
  }
  EXPECT_EQ(frames.front(), 3);
  EXPECT_EQ(frames.back(), 33);
  EXPECT_EQ(ship.FireRequest, TRocket::FireMark);
}

TEST_F(PilotTest, DemoWithoutTargetOrShip) {
  TRocket& ship = AddShip(368, 268, 7);
  // A prize is no target, so the ship keeps its heading and speed, requests no fire and plays no
  // sound.
  AddAt<game::TPrizeNon>(380, 200);
  Sounds();
  form->DemoPilot();
  EXPECT_EQ(ship.Frame, 7);
  EXPECT_EQ(ship.Speed, 0);
  EXPECT_EQ(ship.FireRequest, 0);
  EXPECT_TRUE(Sounds().empty());

  // Without a ship the keys are neither used nor emptied.
  EmptyField();
  // Keys set while there is no ship survive the call.
  game::DemoKeys.set(vk::Up);
  form->DemoPilot();
  EXPECT_TRUE(game::DemoKeys.test(vk::Up));
}

TEST_F(PilotTest, DemoKeys) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int energy, superShot, gear;
    double speed;
    double expectedSpeed;
    int expectedRequest;
    std::vector<int> sounds;
  };
  // Up adds 1 up to the gear limit (8 at gear 2), and Down subtracts 1. Space fires only when
  // energy exceeds 100, even during super-shot. Other keys are ignored. Energy and Frame never
  // change here.
  const Case cases[] = {
      {"thrust", {vk::Up}, 1000, 0, 2, 7, 8, 0, {6}},
      {"thrust at the limit", {vk::Up}, 1000, 0, 2, 8, 8, 0, {}},
      {"brake", {vk::Down}, 1000, 0, 2, -7, -8, 0, {7}},
      {"fire", {vk::Space}, 101, 0, 1, 0, 0, 55, {}},
      {"super-shot does not lift the energy rule", {vk::Space}, 100, 50, 1, 0, 0, 0, {}},
      {"other keys do nothing", {'S', 'A', vk::Left}, 1000, 0, 1, 3, 3, 0, {}},
  };
  TRocket& ship = AddShip(368, 268, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ship.Energy = c.energy;
    ship.Speed = c.speed;
    ship.FireRequest = 0;
    game::SuperShotTicks = c.superShot;
    game::Gear = c.gear;
    for (int k : c.keys) game::DemoKeys.set(k);
    Sounds();
    form->ApplyDemoKeys(ship);
    EXPECT_EQ(ship.Speed, c.expectedSpeed);
    EXPECT_EQ(ship.FireRequest, c.expectedRequest);
    EXPECT_EQ(ship.Energy, c.energy);
    EXPECT_EQ(ship.Frame, 7);
    EXPECT_EQ(Sounds(), c.sounds);
    EXPECT_TRUE(game::DemoKeys.none());
  }
}

}  // namespace

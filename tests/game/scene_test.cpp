/*
 * Tests the scene's per-pass walk over the entity list, Reset, NextLevel and TrySpawnShip through
 * the GameTest fixture. Probe entities log each step by name into the fixture's log and can run an
 * action that adds or extracts entities mid-pass. This shows the index rule: when the list length
 * changes during a step, the same index is stepped again; otherwise the walk moves on. Other cases
 * set the shared game flags (FieldCleared, LevelStarted, BannerShowing, ShipInPlay) and Scene
 * fields, call one scene method, then check the list's contents and the flags.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

using game::TList;
using gametest::GameTest;

// A stand-in entity that logs its steps and does what it is told to the list.
class Probe : public game::TTor {
 public:
  // Only a pointer to the log is kept, so the log must outlive the probe; the fixture's member log
  // does.
  Probe(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(&log) {}
  std::string_view ClassName() const override { return "Probe"; }
  // An empty onStep makes Step only log.
  std::function<void(Probe&, TList&, int)> onStep;

  // The name is logged before the action runs, so a probe that removes itself still appears in the
  // log.
  void Step(game::TCanvas&, TList& list, int index) override {
    log_->push_back(name_);
    // A copy: the action may destroy this probe, and the action with it.
    if (auto action = onStep) action(*this, list, index);
  }
  std::vector<std::string>& Log() { return *log_; }

 private:
  std::string name_;
  // Not owned; it points at the fixture's log.
  std::vector<std::string>* log_;
};

class SceneTest : public GameTest {
 protected:
  SceneTest() { EmptyField(); }
  // The list owns the probe, and the reference is used to set onStep before the pass.
  Probe& AddProbe(const std::string& name) { return Add(std::make_unique<Probe>(name, log)); }
  std::vector<std::string> log;
};

// With nothing in the list, the pass marks the field cleared, shows the Image4 backdrop unchanged
// and presents the fixture's frame.
TEST_F(SceneTest, EmptyListShowsTheBackdropAndClearsTheField) {
  game::FieldCleared = false;
  Render();
  EXPECT_TRUE(game::FieldCleared);
  EXPECT_EQ(Frame().Pixel(123, 456), form->Image4.Bitmap.Pixel(123, 456));
  EXPECT_EQ(backend.LastFrame(), &Frame());
}

TEST_F(SceneTest, IndexRuleFollowsTheListLength) {
  // a appends two (stepped again, as its count changed), b removes itself
  // (c slides in and is stepped), d removes itself and appends one (the
  // count is unchanged, so the newcomer that slid in is skipped this pass).
  Probe& a = AddProbe("a");
  AddProbe("b").onStep = [](Probe&, TList& list, int index) {
    // The extracted probe lives until this lambda ends, which is why Step runs a copy of onStep.
    const auto self = list.Extract(index);
  };
  AddProbe("c");
  Probe& d = AddProbe("d");
  AddProbe("e");
  // a clears its own action, so its second step (caused by the length change) adds nothing and the
  // walk moves on.
  a.onStep = [this](Probe& self, TList&, int) {
    self.onStep = nullptr;
    Add(std::make_unique<Probe>("a1", log));
    Add(std::make_unique<Probe>("a2", log));
  };
  // Extracting one entity and adding one leaves the length unchanged. The walk therefore advances
  // past the index that e slid into.
  d.onStep = [this](Probe&, TList& list, int index) {
    const auto self = list.Extract(index);
    Add(std::make_unique<Probe>("d1", log));
  };
  Render();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b", "c", "d", "a1", "a2", "d1"}));
  // e slid into d's place and missed its step; the next pass reaches everyone.
  log.clear();
  Render();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "e", "a1", "a2", "d1"}));
}

// The exception stops the pass after the thrower. Only the first rock was counted, the field is
// not marked cleared, and the frame is still presented once.
TEST_F(SceneTest, AnErrorEndsThePassButTheFrameIsShown) {
  AddRock(10, 10, 2, 2);
  AddProbe("thrower").onStep = [](Probe&, TList&, int) { throw std::runtime_error("boom"); };
  AddRock(100, 100, 2, 2);
  AddProbe("late");
  const int presents = backend.PresentCount();
  Render();
  EXPECT_EQ(log, (std::vector<std::string>{"thrower"}));
  EXPECT_EQ(game::AsteroidCount, 1);
  EXPECT_FALSE(game::FieldCleared);
  EXPECT_EQ(backend.PresentCount(), presents + 1);
}

// AsteroidCount compares the exact class name, so a TRoute, derived from the rock class, is not
// counted.
TEST_F(SceneTest, RocksCountOnlyByExactClass) {
  AddRock(10, 10, 2, 2);
  auto shot = std::make_unique<game::TRoute>();  // derived from the rock's class, not a rock
  shot->Setup(0, 400, 300, 0, -24, nullptr, nullptr);
  Add(std::move(shot));
  Render();
  EXPECT_EQ(game::AsteroidCount, 1);
}

// Unlike a render pass, Reset advances the index after every step. The entity that slides into a
// freed slot is therefore skipped, and then the new game's state and its two opening entities are
// set.
TEST_F(SceneTest, ResetStepsEveryEntityOnceThenStartsANewGame) {
  // first removes itself in its last step; second slides to the front and
  // goes without a step of its own.
  AddProbe("first").onStep = [](Probe&, TList& list, int index) {
    const auto self = list.Extract(index);
  };
  AddProbe("second");
  AddProbe("third");
  game::Score = 99;
  game::LevelStarted = true;
  Scene().Level = 7;
  Scene().Lives = 0;
  form->Scene->Reset(&form->Image1, &form->Image5, &form->Image3);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
  EXPECT_EQ(game::Score, 0);
  EXPECT_FALSE(game::LevelStarted);
  EXPECT_TRUE(game::BannerShowing);  // the new opening runs
  EXPECT_TRUE(game::ShipInPlay);
  EXPECT_EQ(Scene().Level, 1);
  EXPECT_EQ(Scene().Lives, 5);
  ASSERT_EQ(Objects().Count(), 2);
  EXPECT_EQ(Objects()[0]->ClassName(), "TTitle");
  EXPECT_EQ(Objects()[1]->ClassName(), "TSystemPanel");
}

// When the last entity extracts itself, the walk ends without stepping past the list's end.
TEST_F(SceneTest, ResetEndsWhenTheLastEntityRemovesItself) {
  AddProbe("first");
  AddProbe("last").onStep = [](Probe&, TList& list, int index) {
    const auto self = list.Extract(index);
  };
  Scene().Level = 4;
  form->Scene->Reset(&form->Image1, &form->Image5, &form->Image3);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));
  EXPECT_EQ(Scene().Level, 1);
  ASSERT_EQ(Objects().Count(), 2);
  EXPECT_EQ(Objects()[0]->ClassName(), "TTitle");
  EXPECT_EQ(Objects()[1]->ClassName(), "TSystemPanel");
}

// The ship is added first, so its step runs before the prize and chip are touched. Its sounds (9
// for the prize, 5 for the chip, 0 for the shot) still play, but Reset then sets score and health
// to zero and drops the ship.
TEST_F(SceneTest, ResetsLastStepsMayPlayButTheirScoreIsOverwritten) {
  // The ship first: its last step collects the prize, hits the chip and fires.
  game::TRocket& ship = AddShip(300, 300, 27);
  ship.FireRequest = game::TRocket::FireMark;
  ship.FireDelay = 2;
  AddAt<game::TPrizeLife>(316, 316);
  AddAt<game::TOscoloc2>(326, 326);
  game::Score = 1000;
  Sounds();
  form->Scene->Reset(&form->Image1, &form->Image5, &form->Image3);
  EXPECT_EQ(Sounds(), (std::vector<int>{9, 5, 0}));
  EXPECT_EQ(game::Score, 0);
  EXPECT_EQ(game::ShipHealth, 0);
  EXPECT_EQ(Scene().Ship, nullptr);
  EXPECT_FALSE(game::LevelStarted);
  ASSERT_EQ(Objects().Count(), 2);
  EXPECT_EQ(Objects()[0]->ClassName(), "TTitle");
}

// The chip explodes for several ticks and is counted until it vanishes. FieldCleared turns true
// only on the seventh tick, and the level rises to 2 on the eighth, when FieldCleared is false
// again.
TEST_F(SceneTest, LevelEndsOnlyAfterTheLastFragmentIsGone) {
  // An exploding chip still counts, also in the pass in which it vanishes;
  // the empty pass after it clears the field, and the tick after that
  // advances the level.
  game::LevelStarted = true;
  game::FieldCleared = false;
  AddAt<game::TOscoloc2>(300, 200).Hit(0, &Objects());
  std::vector<bool> cleared;
  std::vector<int> levels;
  for (int tick = 0; tick < 8; ++tick) {
    Tick();
    cleared.push_back(game::FieldCleared);
    levels.push_back(Scene().Level);
  }
  EXPECT_EQ(cleared, (std::vector<bool>{false, false, false, false, false, false, true, false}));
  EXPECT_EQ(levels, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 2}));
}

// NextLevel advances only with the field cleared, the level started, a level below 20 and lives
// above zero; level 19 still advances. For level n it adds n + 1 rocks and one TGameMessage, e.g.
// level 1 gives 3 entities.
TEST_F(SceneTest, NextLevelWaitsForAClearedStartedLevel) {
  struct Case {
    bool cleared;
    bool started;
    int level;
    int lives;
    bool advances;
  };
  const Case cases[] = {
      {true, true, 1, 5, true},   {false, true, 1, 5, false}, {true, false, 1, 5, false},
      {true, true, 20, 5, false}, {true, true, 19, 5, true},  {true, true, 1, 0, false},
  };
  for (const Case& c : cases) {
    EmptyField();
    game::FieldCleared = c.cleared;
    game::LevelStarted = c.started;
    Scene().Level = c.level;
    Scene().Lives = c.lives;
    form->Scene->NextLevel(Atlas());
    if (!c.advances) {
      EXPECT_EQ(Objects().Count(), 0) << c.level;
      continue;
    }
    EXPECT_EQ(Scene().Level, c.level + 1);
    ASSERT_EQ(Objects().Count(), c.level + 2);
    for (int i = 0; i <= c.level; ++i) {
      const game::TTor& rock = *Objects()[i];
      EXPECT_EQ(rock.ClassName(), "TTor");
      EXPECT_EQ(rock.Frame, 10);
      // New rocks start in the upper-left area and head left or down.
      EXPECT_TRUE(rock.X >= 0 && rock.X < 400 && rock.Y >= 0 && rock.Y < 260);
      EXPECT_TRUE(rock.DX <= 0 && rock.DY >= 0);
    }
    EXPECT_EQ(Objects()[c.level + 1]->ClassName(), "TGameMessage");
    EXPECT_TRUE(game::BannerShowing);
    EXPECT_FALSE(game::ShipInPlay);
  }
}

// NextLevel drops the scene's ship and leaves no TRocket in the list.
TEST_F(SceneTest, NextLevelTakesTheShipOffTheField) {
  auto ship = std::make_unique<game::TRocket>();
  ship->Setup(27, 348, 198, 0, 0, Atlas(), nullptr);
  ship->CreateBuffer();
  ship->SetScene(&Scene());
  Scene().SetShip(std::move(ship));
  game::FieldCleared = true;
  game::LevelStarted = true;
  form->Scene->NextLevel(Atlas());
  EXPECT_EQ(Scene().Ship, nullptr);
  for (int i = 0; i < Objects().Count(); ++i) EXPECT_NE(Objects()[i]->ClassName(), "TRocket");
}

// A birth needs Space held, no banner showing and no ship under way. With zero lives, the same
// call adds only a GameOver message.
TEST_F(SceneTest, SpaceStartsABirthOnlyWhenNothingElseIsUnderWay) {
  auto births = [this] {
    int n = 0;
    for (int i = 0; i < Objects().Count(); ++i) n += Objects()[i]->ClassName() == "TBIRTH";
    return n;
  };
  form->Scene->TrySpawnShip(&form->Image3, Atlas());
  EXPECT_EQ(births(), 0) << "no Space, no demo";

  backend.PressKey(platform::vk::Space);
  // The key press takes effect only once the input state is updated.
  form->FDXInput.Update();
  game::BannerShowing = true;
  form->Scene->TrySpawnShip(&form->Image3, Atlas());
  EXPECT_EQ(births(), 0) << "banner showing";
  game::BannerShowing = false;
  form->Scene->TrySpawnShip(&form->Image3, Atlas());
  EXPECT_EQ(births(), 1);
  EXPECT_TRUE(game::ShipInPlay);
  form->Scene->TrySpawnShip(&form->Image3, Atlas());
  EXPECT_EQ(births(), 1) << "a ship is on its way";

  EmptyField();
  Scene().Lives = 0;
  form->Scene->TrySpawnShip(&form->Image3, Atlas());
  ASSERT_EQ(Objects().Count(), 1);
  EXPECT_EQ(static_cast<game::TGameMessage*>(Objects()[0])->Kind, game::TGameMessage::GameOver);
}

// A ship still in the list blocks a birth even with ShipInPlay false. Negative lives add nothing,
// not even a message.
TEST_F(SceneTest, SpaceStartsNothingForAShipLeftOverOrBelowZeroLives) {
  struct Case {
    const char* name;
    bool ship;
    int lives;
    bool birth;
  };
  const Case cases[] = {
      {"nothing under way", false, 5, true},
      // A ship kept after its flag was cleared still blocks a birth.
      {"a ship without the flag", true, 5, false},
      {"negative lives", false, -1, false},
  };
  backend.PressKey(platform::vk::Space);
  form->FDXInput.Update();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyField();
    if (c.ship) AddShip(300, 300, 27);
    game::ShipInPlay = false;
    Scene().Lives = c.lives;
    const int before = Objects().Count();
    form->Scene->TrySpawnShip(&form->Image3, Atlas());
    EXPECT_EQ(Objects().Count(), before + (c.birth ? 1 : 0));
    EXPECT_EQ(game::ShipInPlay, c.birth);
    if (c.birth) {
      EXPECT_EQ(Objects()[before]->ClassName(), "TBIRTH");
    }
  }
}

}  // namespace

/*
 * Steps the game fixture to check the opening title, the banner messages and shots striking them,
 * counting live objects by class name and checking which sound items are played. The first test
 * runs a full game start. The BannerTest fixture instead empties the field, adds banners or titles
 * by hand and steps them with Render. The BannerShowing, LevelStarted and ShipInPlay flags are
 * shared game state that the tests read after each step.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using gametest::GameTest;

// Matches ClassName exactly. Titles and banners are used as TTor* below, yet they count only under
// their own names, not as "TTor".
int CountClass(game::TList& list, std::string_view name) {
  int n = 0;
  for (int i = 0; i < list.Count(); ++i) n += list[i]->ClassName() == name;
  return n;
}

// Ticks 1 to 5 keep the title and play sound 1 only on tick 3. Tick 6 replaces the title with as
// many TTor as the level, plus one TBIRTH.
TEST_F(GameTest, OpeningChimesOnTickThreeAndReleasesOnTickSix) {
  for (int tick = 1; tick <= 5; ++tick) {
    Tick();
    EXPECT_EQ(Sounds(), tick == 3 ? std::vector<int>{1} : std::vector<int>{}) << tick;
    EXPECT_EQ(CountClass(Objects(), "TTitle"), 1) << tick;
    EXPECT_EQ(CountClass(Objects(), "TTor"), 0) << tick;
    EXPECT_TRUE(game::BannerShowing);
    EXPECT_FALSE(game::LevelStarted);
  }
  Tick();
  EXPECT_EQ(CountClass(Objects(), "TTitle"), 0);
  EXPECT_EQ(CountClass(Objects(), "TTor"), Scene().Level);
  EXPECT_EQ(CountClass(Objects(), "TBIRTH"), 1);
  EXPECT_TRUE(game::LevelStarted);
  EXPECT_FALSE(game::BannerShowing);
  EXPECT_TRUE(game::ShipInPlay);
  EXPECT_EQ(Sounds(), std::vector<int>{2}) << "the birth's arc";
}

// Banners and opening timers alone on the field.
class BannerTest : public GameTest {
 protected:
  BannerTest() { EmptyField(); }
  // Each banner is placed at (100, 100) from the fixture's atlas, and kinds 1 to 3 choose its
  // caption.
  game::TGameMessage& AddBanner(int kind) {
    return Add(game::TGameMessage::Make(kind, 100, 100, Atlas()));
  }
  // As a new game makes it.
  game::TTitle& AddTitle() {
    // Setup and Start with the form's images and the scene, so the title releases rocks as it does
    // in a real run.
    auto title = std::make_unique<game::TTitle>();
    title->Setup(0, 150, 200, 0, 0, &form->Image5, &form->Image3);
    title->Start(&Scene(), Atlas());
    return Add(std::move(title));
  }
};

TEST_F(BannerTest, OpeningReleasesAsManyRocksAsTheLevel) {
  Scene().Level = 4;
  AddTitle();
  // Six steps, the same count the opening takes in the first test.
  for (int tick = 0; tick < 6; ++tick) Render();
  EXPECT_EQ(CountClass(Objects(), "TTor"), 4);
}

TEST_F(BannerTest, ShowsForSeventeenTicks) {
  for (int kind = 1; kind <= 3; ++kind) {
    EmptyField();
    AddBanner(kind);
    EXPECT_TRUE(game::BannerShowing);
    // The count must still be 1 before each of the 17 steps and 0 after them, so each banner lasts
    // exactly 17 steps.
    for (int tick = 1; tick <= 17; ++tick) {
      ASSERT_EQ(Objects().Count(), 1) << "kind " << kind << " tick " << tick;
      Render();
    }
    EXPECT_EQ(Objects().Count(), 0);
    EXPECT_FALSE(game::BannerShowing);
  }
}

TEST_F(BannerTest, DrawsItsCaptionStretchedIntoTheMiddle) {
  // The atlas source rectangles of the captions for kinds 1 to 3.
  const platform::TRect captions[] = {
      {0, 1032, 192, 1086}, {192, 1032, 320, 1086}, {0, 1309, 127, 1339}};
  for (int kind = 1; kind <= 3; ++kind) {
    EmptyField();
    AddBanner(kind);
    Render();
    const auto& atlas = form->Image1.Bitmap;
    const platform::TRect& src = captions[kind - 1];
    // Corners and centre of the 160 x 80 rectangle at (320, 260).
    for (const auto& [dx, dy] : {std::pair{0, 0}, {159, 79}, {80, 40}}) {
      // Destination offsets are scaled into the source rectangle. For kind 1 (192 x 54), dx 159
      // gives 159 * 192 / 160 = 190, and dy 79 gives 1032 + 79 * 54 / 80 = 1085.
      const int sx = src.Left + dx * src.Width() / 160;
      const int sy = src.Top + dy * src.Height() / 80;
      EXPECT_EQ(Frame().Pixel(320 + dx, 260 + dy), atlas.Pixel(sx, sy)) << kind;
    }
  }
}

TEST_F(BannerTest, WhicheverBannerEndsFirstClearsTheFlag) {
  AddBanner(game::TGameMessage::ShipLost);
  for (int tick = 0; tick < 5; ++tick) Render();
  AddBanner(game::TGameMessage::LevelCleared);
  for (int tick = 0; tick < 12; ++tick) Render();
  // After 5 + 12 = 17 steps the first banner is gone and the second remains, yet the flag is
  // already off.
  EXPECT_EQ(Objects().Count(), 1);
  EXPECT_FALSE(game::BannerShowing) << "the first one's end cleared it";
}

TEST_F(BannerTest, AHitRestartsItsCountOnce) {
  game::TGameMessage& banner = AddBanner(game::TGameMessage::ShipLost);
  for (int tick = 0; tick < 10; ++tick) Render();  // counting down from 8
  // The second Hit plays no further sound: only one 3 is heard, and Frame is back at 0.
  banner.Hit(0, &Objects());
  banner.Hit(0, &Objects());
  EXPECT_EQ(Sounds(), std::vector<int>{3});
  EXPECT_EQ(banner.Frame, 0);
  Render();  // Delta is still -1
  EXPECT_EQ(Objects().Count(), 0);
}

// Banners and the opening timer keep the base 64 x 64 bounds at their Setup
// position, so a shot crossing there strikes them.
TEST_F(BannerTest, AShotCrossingTheBoxRestartsTheCount) {
  struct Case {
    const char* name;
    bool title;
    int frame;
  };
  // Each case sets the target's Frame before the shot, to 4 or 8 for a banner and to 1 for the
  // title.
  const Case cases[] = {
      {"banner climbing", false, 4},
      {"banner falling", false, 8},
      {"opening timer", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyField();
    game::TTor* target = nullptr;
    const int* delta = nullptr;
    if (c.title) {
      game::TTitle& title = AddTitle();
      delta = &title.Delta;
      target = &title;
    } else {
      game::TGameMessage& banner = AddBanner(game::TGameMessage::LevelCleared);
      delta = &banner.Delta;
      target = &banner;
    }
    target->Frame = c.frame;
    // Stepped after the target: the pass ends with the strike.
    auto shot = std::make_unique<game::TRoute>();
    // The shot starts 30 below the target's X and Y, so it crosses the target's box during this
    // pass.
    shot->Setup(0, target->X, target->Y + 30, 24, 0, nullptr, nullptr);
    game::TRoute& ref = Add(std::move(shot));
    // Sounds from the setup are taken first, so that the check below sees only the strike's sound.
    Sounds();
    Render();
    EXPECT_EQ(target->Frame, 0);
    // As the target's own step left it: the strike does not touch it.
    EXPECT_EQ(*delta, c.frame >= 8 ? -1 : 1);
    EXPECT_FALSE(ref.Active);
    EXPECT_EQ(Sounds(), std::vector<int>{3});
  }
}

}  // namespace

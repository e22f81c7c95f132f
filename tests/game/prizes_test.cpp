#include <algorithm>
#include <memory>
#include <vector>

#include "game_fixture.h"

namespace {

using game::TPrizeLife;
using game::TTor;

constexpr platform::TColor Backdrop = platform::RGB(16, 16, 16);

class PrizeTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    EmptyField();
    form->Image4.Bitmap.Fill(Backdrop);
  }

  // Without a buffer the prize draws opaquely: every pixel it draws shows.
  TPrizeLife& AddPrize(int x, int y, bool buffered = true) {
    auto prize = std::make_unique<TPrizeLife>();
    if (buffered) prize->CreateBuffer();
    prize->Setup(0, x, y, 2, 2, Atlas(), nullptr);
    return Add(std::move(prize));
  }
};

TEST_F(PrizeTest, SetupByKind) {
  struct Case {
    const char* name;
    std::unique_ptr<TPrizeLife> (*make)();
    int stripTop;
  };
  const Case cases[] = {
      {"health", []() -> std::unique_ptr<TPrizeLife> { return std::make_unique<TPrizeLife>(); },
       1344},
      {"weapon",
       []() -> std::unique_ptr<TPrizeLife> { return std::make_unique<game::TPrizeEnergy>(); },
       1376},
      {"super-shot",
       []() -> std::unique_ptr<TPrizeLife> { return std::make_unique<game::TPrizeNon>(); }, 1408},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto prize = c.make();
    prize->Setup(7, 10, 20, -1.5, -2.5, Atlas(), nullptr);
    EXPECT_EQ(prize->StripTop, c.stripTop);
    EXPECT_EQ(prize->Columns, 12);
    EXPECT_EQ(prize->Width, 32);
    EXPECT_EQ(prize->Height, 32);
    EXPECT_EQ(prize->Frame, 7);
    EXPECT_FALSE(prize->Collected);
    EXPECT_FALSE(prize->Exploding);
  }
}

TEST_F(PrizeTest, TurnsOneCellEveryThirdTick) {
  TPrizeLife& prize = AddPrize(100, 100);
  prize.Frame = 10;
  std::vector<int> frames;
  for (int i = 0; i < 7; ++i) {
    Render();
    frames.push_back(prize.Frame);
  }
  EXPECT_EQ(frames, (std::vector<int>{10, 10, 11, 11, 11, 0, 0}));
}

// Left alone, a prize drifts for 197 to 256 ticks, any length in between,
// and then bursts.
TEST_F(PrizeTest, DriftsSevenToNineSecondsThenBursts) {
  std::vector<TPrizeLife*> prizes;
  for (int i = 0; i < 600; ++i) prizes.push_back(&AddPrize(100, 100));
  std::vector<int> drifted(prizes.size(), 0);  // 0: not burst yet
  for (int tick = 1; tick <= 300; ++tick) {
    Render();
    // A burst prize is soon gone: only the drifting ones are looked at.
    for (std::size_t i = 0; i < prizes.size(); ++i) {
      if (drifted[i] == 0 && prizes[i]->Exploding) drifted[i] = tick;
    }
  }
  EXPECT_EQ(Objects().Count(), 0);
  EXPECT_EQ(*std::min_element(drifted.begin(), drifted.end()), 197);
  EXPECT_EQ(*std::max_element(drifted.begin(), drifted.end()), 256);
}

TEST_F(PrizeTest, ExpiresAfterItsLifetime) {
  TPrizeLife& prize = AddPrize(100, 100);
  prize.Lifetime = 195;
  Sounds();
  int drifting = 0;
  while (!prize.Exploding && drifting < 1000) {
    Render();
    ++drifting;
  }
  EXPECT_EQ(drifting, 197);
  EXPECT_FALSE(prize.Collected);
  EXPECT_EQ(Sounds(), std::vector<int>{9});
  for (int i = 0; i < 5; ++i) Render();
  EXPECT_EQ(Objects().Count(), 1);
  Render();
  EXPECT_EQ(Objects().Count(), 0);
}

TEST_F(PrizeTest, ADropCanBeTakenBeforeItsFirstStep) {
  form->Image1.Bitmap = gametest::EncodedAtlas();
  game::ShipHealth = 0;  // the rock's own points are then 0
  // Before the ship in the list, in its last explosion cell.
  TTor& medium = AddAt<game::TOscoloc1>(300, 200);
  medium.Hit(0, &Objects());
  medium.Frame = 5;
  // Heading up, every probe point lies on x 324: inside the prize's 32
  // pixels, right of the small fragments' 16.
  AddShip(292, 192, 27);
  // A first draw below 700 and a second below 350: a health prize.
  while (true) {
    game::TRandom peek = game::Rng();
    if (peek.Next(1000) < 700 && peek.Next(1000) < 350) break;
    game::Random(1000);
  }
  Sounds();
  Render();
  EXPECT_EQ(game::Score, 5);
  EXPECT_EQ(Sounds(), std::vector<int>{9});
  for (int i = 0; i < Objects().Count(); ++i) EXPECT_NE(Objects()[i]->ClassName(), "TPrizeLife");
  // Taken before it ever drew itself.
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const int top = gametest::Decode(Frame().Pixel(x, y)).Y;
      ASSERT_FALSE(top >= 1344 && top < 1376) << x << ", " << y;
    }
}

TEST_F(PrizeTest, TheThreeEndings) {
  struct Case {
    const char* name;
    int index;
    bool collected;
    int startFrame;
    int passesUntilGone;
  };
  const Case cases[] = {
      {"taken by the ship", -2, true, 16, 1},
      {"expired", -1, false, 0, 6},
      {"struck by a shot", 4, false, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyField();
    TPrizeLife& prize = AddPrize(100, 100, false);
    Sounds();
    prize.Hit(c.index, nullptr);
    EXPECT_TRUE(prize.Exploding);
    EXPECT_EQ(prize.Collected, c.collected);
    EXPECT_EQ(prize.Frame, c.startFrame);
    // A second ending changes nothing.
    prize.Hit(c.index == -2 ? -1 : -2, nullptr);
    EXPECT_EQ(prize.Collected, c.collected);
    EXPECT_EQ(Sounds(), std::vector<int>{9});

    int passes = 0;
    while (Objects().Count() > 0 && passes < 20) {
      Render();
      ++passes;
      // It stands still; a collected prize draws nothing more.
      const bool drawn = Frame().Pixel(116, 116) != Backdrop;
      EXPECT_EQ(drawn, !c.collected && passes < 6) << "pass " << passes;
      if (Objects().Count() > 0) {
        EXPECT_EQ(prize.X, 100);
      }
    }
    EXPECT_EQ(passes, c.passesUntilGone);
  }
}

}  // namespace

/*
 * Checks the medium and small rock fragments: how a hit starts their explosion, how the medium one
 * splits into four small ones, prize drops, scoring and the atlas cells they draw. Tests build
 * fragments with AddFragment and either step one fragment alone with StepOnly or draw the whole
 * scene with Render. Random draws are pinned by peeking at copies of the shared generator and
 * skipping draws, so an expected value can be replayed from a copy. Both the encoded atlas and the
 * ship's health are reset in SetUp before every test.
 */
#include <memory>
#include <vector>

#include "game_fixture.h"

namespace {

using gametest::Decode;
using gametest::EncodedAtlas;

using game::TOscoloc1;
using game::TOscoloc2;
using game::TTor;
using platform::TPoint;

class FragmentTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    EmptyField();
    form->Image1.Bitmap = EncodedAtlas();
    form->Image4.Bitmap.Fill(platform::RGB(16, 16, 16));
    // Full health gives full points, so only PointsScaleWithTheShipsHealth changes it.
    game::ShipMaxHealth = 100;
    game::ShipHealth = 100;
  }

  template <typename T>
  T& AddFragment(int x, int y, bool buffered = true) {
    auto f = std::make_unique<T>();
    f->Setup(0, x, y, 0, 0, Atlas(), nullptr);
    // Leaving the buffer out lets ExplosionPictureBox compare drawing with and without it.
    if (buffered) f->CreateBuffer();
    return Add(std::move(f));
  }

  // Steps one entity alone, as the scene would at its index.
  void StepOnly(TTor& e) {
    platform::TCanvas canvas(Scene().BackBuffer);
    // Step gets the fragment's own list index, as it would from the scene's loop.
    e.Step(canvas, Objects(), Objects().IndexOf(&e));
  }

  // Draws from 1000 until the next one is at least `min` (700: no prize drop).
  static void SkipDrawsUntilNextIsAtLeast(int min) {
    while (game::TRandom(game::Rng()).Next(1000) < min) game::Random(1000);
  }

  std::vector<TTor*> OfClass(std::string_view name) {
    std::vector<TTor*> out;
    for (int i = 0; i < Objects().Count(); ++i)
      if (Objects()[i]->ClassName() == name) out.push_back(Objects()[i]);
    return out;
  }
};

TEST_F(FragmentTest, MediumSplitsIntoFourSmall) {
  TOscoloc1& medium = AddFragment<TOscoloc1>(700, 500);
  medium.Hit(0, &Objects());
  medium.Frame = 5;
  SkipDrawsUntilNextIsAtLeast(700);
  // A copy taken after the skipping, so it yields the same draws the split will consume.
  game::TRandom replay = game::Rng();
  replay.Next(1000);  // the prize draw

  // Frame 5 is the explosion's last cell, so this single step ends it and performs the split.
  StepOnly(medium);

  struct Expected {
    int frame, signX, signY;
  };
  // Each draws its horizontal value first; none starts left and down.
  const Expected expected[] = {{0, -1, -1}, {20, 1, 1}, {10, 1, -1}, {15, 1, -1}};
  // Exactly four: the medium fragment is gone and no prize was dropped.
  ASSERT_EQ(Objects().Count(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "fragment " << i + 1);
    TTor& small = *Objects()[i];
    EXPECT_EQ(small.ClassName(), "TOscoloc2");
    EXPECT_EQ(small.Frame, expected[i].frame);
    EXPECT_EQ(small.X, 700);
    EXPECT_EQ(small.Y, 500);
    // Each replayed value lies between 0 and 5.99, and the sign comes from the table above.
    const double dx = expected[i].signX * replay.Next(600) / 100.0;
    const double dy = expected[i].signY * replay.Next(600) / 100.0;
    EXPECT_EQ(small.DX, dx);
    EXPECT_EQ(small.DY, dy);
    EXPECT_EQ(small.Width, 16);
    EXPECT_EQ(small.StripTop, 864);
    EXPECT_NE(small.Buffer, nullptr);
  }
}

TEST_F(FragmentTest, PrizeComesBeforeTheSplit) {
  TOscoloc1& medium = AddFragment<TOscoloc1>(300, 200);
  medium.Hit(0, &Objects());
  medium.Frame = 5;
  // A first draw below 700 and a second below 350: a health prize.
  while (true) {
    game::TRandom peek = game::Rng();
    // Both draws are peeked from one copy, in the order the fragment makes them.
    if (peek.Next(1000) < 700 && peek.Next(1000) < 350) break;
    game::Random(1000);
  }
  StepOnly(medium);
  ASSERT_EQ(Objects().Count(), 5);
  EXPECT_EQ(Objects()[0]->ClassName(), "TPrizeLife");
  EXPECT_EQ(Objects()[0]->X, 300);
  EXPECT_EQ(Objects()[0]->Y, 200);
  EXPECT_EQ(OfClass("TOscoloc2").size(), 4u);
}

TEST_F(FragmentTest, PointsScaleWithTheShipsHealth) {
  struct Case {
    bool medium;
    int health;
    int points;
  };
  // Points appear to be base times health over 100, truncated; medium base 8 at 30 gives 2.4, so
  // 2, and small base 16 at 49 gives 7.84, so 7.
  const Case cases[] = {
      {true, 100, 8},   {true, 50, 4},  {true, 30, 2},  {true, 0, 0},
      {false, 100, 16}, {false, 49, 7}, {false, 30, 4}, {false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.medium ? "medium" : "small") << " at health " << c.health);
    EmptyField();
    TTor& rock = c.medium ? static_cast<TTor&>(AddFragment<TOscoloc1>(300, 200))
                          : static_cast<TTor&>(AddFragment<TOscoloc2>(300, 200));
    rock.Hit(0, &Objects());
    rock.Frame = 5;
    game::ShipHealth = c.health;
    game::Score = 100;
    // Prize draws are not pinned here, so a prize may appear; only TOscoloc2 objects are counted
    // below.
    StepOnly(rock);
    EXPECT_EQ(game::Score, 100 + c.points);
    // The medium one is replaced by four small ones; a small one by nothing.
    EXPECT_EQ(OfClass("TOscoloc2").size(), c.medium ? 4u : 0u);
  }
}

TEST_F(FragmentTest, SmallLeavesNothingBehind) {
  TOscoloc2& small = AddFragment<TOscoloc2>(300, 200);
  small.Hit(0, &Objects());
  // The hit set the frame to 0; five draws still leave the fragment on the field, and the sixth
  // removes it.
  for (int i = 0; i < 5; ++i) Render();
  EXPECT_EQ(Objects().Count(), 1);
  Render();
  EXPECT_EQ(Objects().Count(), 0);
}

TEST_F(FragmentTest, HitStartsTheExplosionOnce) {
  struct Case {
    bool medium;
    int sound;
  };
  for (const Case c : {Case{true, 4}, Case{false, 5}}) {
    SCOPED_TRACE(c.medium ? "medium" : "small");
    EmptyField();
    TTor& rock = c.medium ? static_cast<TTor&>(AddFragment<TOscoloc1>(300, 200))
                          : static_cast<TTor&>(AddFragment<TOscoloc2>(300, 200));
    rock.Frame = 17;
    Sounds();
    rock.Hit(0, &Objects());
    EXPECT_TRUE(rock.Exploding);
    EXPECT_EQ(rock.Frame, 0);
    rock.Frame = 3;
    // A hit while already exploding keeps the frame and plays no sound, so exactly one sound is
    // recorded.
    rock.Hit(0, &Objects());
    EXPECT_EQ(rock.Frame, 3);
    EXPECT_EQ(Sounds(), std::vector<int>{c.sound});
  }
}

TEST_F(FragmentTest, TumblesThroughItsOwnStrip) {
  struct Case {
    bool medium;
    int frame;
    int nextFrame;
    TPoint cellCorner;  // atlas top-left of the cell drawn
  };
  // Medium rocks wrap after frame 35 and step 32 atlas pixels per cell; small rocks wrap after 23
  // and step 16.
  const Case cases[] = {
      {true, 34, 35, {320, 832}},
      {true, 35, 0, {352, 832}},
      {false, 22, 23, {352, 864}},
      {false, 23, 0, {368, 864}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.medium ? "medium" : "small") << " frame " << c.frame);
    EmptyField();
    TTor& rock = c.medium ? static_cast<TTor&>(AddFragment<TOscoloc1>(300, 200))
                          : static_cast<TTor&>(AddFragment<TOscoloc2>(300, 200));
    rock.Frame = c.frame;
    Render();
    EXPECT_EQ(rock.Frame, c.nextFrame);
    // Slow rocks move one pixel right and down.
    EXPECT_EQ(rock.X, 301);
    EXPECT_EQ(rock.Y, 201);
    // The drawn cell belongs to the frame held before Render advanced it, at the position after
    // the move.
    EXPECT_EQ(Decode(Frame().Pixel(301, 201)), c.cellCorner);
  }
}

TEST_F(FragmentTest, ExplosionPictureBox) {
  // Explosion cell 2 starts at atlas (128, 880); shrunk from 64 to 32 pixels.
  struct Case {
    const char* name;
    bool medium;
    bool buffered;
    TPoint boxCorner;
  };
  // Medium boxes sit at the rock's position either way; small boxes shift by 4 when buffered and
  // by 8 when drawn directly.
  const Case cases[] = {
      {"medium buffered", true, true, {300, 200}},
      {"medium direct", true, false, {300, 200}},
      {"small buffered", false, true, {296, 196}},
      {"small direct", false, false, {292, 192}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyField();
    TTor& rock = c.medium ? static_cast<TTor&>(AddFragment<TOscoloc1>(300, 200, c.buffered))
                          : static_cast<TTor&>(AddFragment<TOscoloc2>(300, 200, c.buffered));
    rock.Hit(0, &Objects());
    rock.Frame = 2;
    Render();
    const TPoint corner = c.boxCorner;
    EXPECT_EQ(Decode(Frame().Pixel(corner.X, corner.Y)), (TPoint{128, 880}));
    // Frame offsets (31, 30) map to atlas offsets (62, 60): two atlas pixels per frame pixel, from
    // 64 shrunk to 32.
    EXPECT_EQ(Decode(Frame().Pixel(corner.X + 31, corner.Y + 30)), (TPoint{190, 940}));
    EXPECT_EQ(Decode(Frame().Pixel(corner.X - 1, corner.Y)).Y, -1);
    EXPECT_EQ(Decode(Frame().Pixel(corner.X + 32, corner.Y)).Y, -1);
  }
}

}  // namespace

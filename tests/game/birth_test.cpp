/*
 * Checks the birth animation that brings the ship onto the field and the debris pieces a wreck
 * leaves behind. Each test draws with the real scene on a fixed seed. SetUp empties the field,
 * installs a coordinate-encoded atlas and gives the birth a sheet of flat-coloured cells, so one
 * frame pixel shows which cell or atlas pixel was drawn there. The birth tests step the scene with
 * Render; the debris tests check the strip picked by Setup, then movement, edge bounces and strip
 * playback on pieces built by AddPiece.
 */
#include <memory>
#include <vector>

#include "game_fixture.h"

namespace {

using gametest::Decode;
using gametest::EncodedAtlas;

using game::TBIRTH;
using game::TOscRocket;
using platform::TColor;
using platform::TPoint;

constexpr TColor Backdrop = platform::RGB(16, 16, 16);

// Birth cell n in one flat colour.
TColor CellColor(int n) { return platform::RGB(40 + n, 50, 60); }

class BirthTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    EmptyField();
    form->Image1.Bitmap = EncodedAtlas();
    form->Image4.Bitmap.Fill(Backdrop);
    // Nine bands of 158 rows fill the 1422-row sheet, and y / 158 gives each row its band; for
    // example, row 316 gets cell 2's colour.
    platform::TBitmap frames(160, 1422);
    for (int y = 0; y < 1422; ++y)
      for (int x = 0; x < 160; ++x) frames.SetPixel(x, y, CellColor(y / 158));
    form->Image3.Bitmap = frames;
  }

  // As the scene and the level opening make it.
  TBIRTH& AddBirth() {
    auto birth = std::make_unique<TBIRTH>();
    // The birth reads its frames from Image3 and sits at (300, 151), so each 160 by 158 cell
    // covers (300, 151) through (459, 308).
    birth->Setup(0, 300, 151, 0, 0, &form->Image3, Atlas());
    birth->SetScene(&Scene());
    birth->CreateBuffer();
    return Add(std::move(birth));
  }

  // As the wreck makes it.
  TOscRocket& AddPiece(int x, int y, double dx, double dy, int size, int columns, int stripTop) {
    auto piece = std::make_unique<TOscRocket>();
    piece->Setup(6, x, y, dx, dy, Atlas(), nullptr);
    piece->CreateBuffer();
    piece->Width = size;
    piece->Height = size;
    piece->Columns = columns;
    piece->StripTop = stripTop;
    return Add(std::move(piece));
  }
};

TEST_F(BirthTest, NineCellsThenTheShip) {
  Sounds();
  AddBirth();
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  for (int cell = 0; cell < 8; ++cell) {
    SCOPED_TRACE(testing::Message() << "cell " << cell);
    Render();
    // The first and last pixels of the cell carry its colour, and the pixels just outside both
    // edges keep the backdrop, so every pass draws exactly one whole cell.
    EXPECT_EQ(Frame().Pixel(300, 151), CellColor(cell));
    EXPECT_EQ(Frame().Pixel(459, 308), CellColor(cell));
    EXPECT_EQ(Frame().Pixel(299, 151), Backdrop);
    EXPECT_EQ(Frame().Pixel(460, 308), Backdrop);
    EXPECT_EQ(Scene().Ship, nullptr);
  }
  // Cleared so that the check after the ninth pass shows the handover itself set ShipInPlay.
  game::ShipInPlay = false;
  Render();
  EXPECT_EQ(Frame().Pixel(300, 151), CellColor(8));

  ASSERT_NE(Scene().Ship, nullptr);
  const game::TRocket& ship = *Scene().Ship;
  // The birth has removed itself, so the ship is the only object left.
  EXPECT_EQ(Objects().Count(), 1);
  EXPECT_EQ(Objects()[0], &ship);
  EXPECT_EQ(ship.X, 348);
  EXPECT_EQ(ship.Y, 198);
  EXPECT_EQ(ship.Frame, 27);
  EXPECT_EQ(ship.Speed, 0);
  EXPECT_EQ(ship.Image, Atlas());
  EXPECT_EQ(ship.Scene, &Scene());
  EXPECT_NE(ship.Buffer, nullptr);
  EXPECT_TRUE(game::ShipInPlay);
  EXPECT_EQ(game::ShipMaxHealth, 100);
}

TEST_F(BirthTest, AShotRestartsTheBirthOnce) {
  TBIRTH& birth = AddBirth();
  for (int i = 0; i < 4; ++i) Render();
  Sounds();
  birth.Hit(0, &Objects());
  // The second hit neither rewinds the birth again nor plays a second sound.
  birth.Hit(0, &Objects());
  EXPECT_EQ(birth.Frame, 0);
  EXPECT_EQ(Sounds(), std::vector<int>{3});
  int passes = 0;
  while (Scene().Ship == nullptr && passes < 20) {
    Render();
    ++passes;
  }
  // The restart replays all nine cells before the ship appears.
  EXPECT_EQ(passes, 9);
}

TEST_F(BirthTest, DebrisSetupStartsAtTheFirstCellOfTheHull) {
  auto piece = std::make_unique<TOscRocket>();
  // Before AddPiece overwrites them, Setup with 6 picks the hull strip: six 64-pixel cells
  // starting at row 1088.
  piece->Setup(6, 10, 20, 1, -1, Atlas(), nullptr);
  EXPECT_EQ(piece->Frame, 0);
  EXPECT_EQ(piece->StripTop, 1088);
  EXPECT_EQ(piece->Columns, 6);
  EXPECT_EQ(piece->Width, 64);
  EXPECT_EQ(piece->Height, 64);
}

TEST_F(BirthTest, DebrisMovesAndBounces) {
  struct Case {
    const char* name;
    int x, y;
    double dx, dy;
    std::vector<TPoint> path;
  };
  // Each case lists the position after each Render; for example, 9.99 moves 9 pixels per tick, so
  // y goes 5, 14, 23.
  const Case cases[] = {
      {"slow parts move one pixel right and down", 100, 100, 0.5, -0.5, {{101, 101}, {102, 102}}},
      {"near the top it bounces down", 100, 5, 9.99, -9.99, {{109, 14}, {118, 23}}},
      {"outside the left edge it turns every tick", -60, 100, 5, -0.5, {{-65, 101}, {-60, 102}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts on an empty field, so pieces from earlier cases do not move or draw here.
    EmptyField();
    TOscRocket& piece = AddPiece(c.x, c.y, c.dx, c.dy, 32, 12, 1280);
    std::vector<TPoint> path;
    for (std::size_t i = 0; i < c.path.size(); ++i) {
      Render();
      path.push_back({piece.X, piece.Y});
    }
    EXPECT_EQ(path, c.path);
  }
}

TEST_F(BirthTest, DebrisPlaysItsStripOnce) {
  struct Case {
    int size, columns, stripTop;
  };
  // Both strips span 384 pixels, the atlas width: 6 cells of 64 or 12 cells of 32.
  for (const Case c : {Case{64, 6, 1152}, Case{32, 12, 1280}}) {
    SCOPED_TRACE(testing::Message() << "strip at " << c.stripTop);
    EmptyField();
    TOscRocket& piece = AddPiece(100, 100, 2, 2, c.size, c.columns, c.stripTop);
    for (int cell = 0; cell < c.columns; ++cell) {
      ASSERT_EQ(Objects().Count(), 1);
      // Taken before Render; one pixel inside the drawn box, cell 3 of the 64-pixel strip decodes
      // to (193, 1153).
      const int x = piece.X + 2;
      const int y = piece.Y + 2;
      Render();
      // The piece moved (2, 2) before drawing.
      EXPECT_EQ(Decode(Frame().Pixel(x + 1, y + 1)), (TPoint{c.size * cell + 1, c.stripTop + 1}));
    }
    // After drawing its last cell the piece removes itself from the field.
    EXPECT_EQ(Objects().Count(), 0);
  }
}

}  // namespace

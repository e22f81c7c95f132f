#pragma once

// Where each picture lives in the sprite atlas and the birth strip. The game
// draws from these places and the asset generator paints them, so this is
// the one description of the art's layout.
#include "platform/geometry.h"

namespace assets {

// Places are the program's one rectangle (header only, as this file).
using Rect = platform::TRect;

// A strip of square cells, read left to right and then row by row.
struct Strip {
  int top, columns, size, frames;
  constexpr int x(int n) const { return (n % columns) * size; }
  constexpr int y(int n) const { return top + (n / columns) * size; }
  constexpr Rect cell(int n) const { return {x(n), y(n), x(n) + size, y(n) + size}; }
  constexpr int lastFrame() const { return frames - 1; }
};

// Rows of the atlas a number reads its digits through: digit d's cell
// starts at x = 16 d, and each number has its own window onto the digit row.
struct DigitRows {
  int top, bottom;  // bottom exclusive
};

constexpr int kAtlasW = 384, kAtlasH = 1440;

constexpr Strip kShip{0, 6, 64, 36};  // cell h faces heading h
constexpr Strip kLargeRock{384, 6, 64, 36};
constexpr Strip kMediumRock{768, 12, 32, 36};
constexpr Strip kSmallRock{864, 24, 16, 24};
constexpr Strip kExplosion{880, 6, 64, 6};
// Hull, engine block, engine part, rod, and a small part.
constexpr Strip kWreck[5] = {
    {1088, 6, 64, 6}, {1152, 6, 64, 6}, {1216, 12, 32, 12}, {1248, 12, 32, 12}, {1280, 12, 32, 12}};
constexpr Strip kHealthPrize{1344, 12, 32, 12};
constexpr Strip kWeaponPrize{1376, 12, 32, 12};
constexpr Strip kSuperShotPrize{1408, 12, 32, 12};

// Digit d's cell starts at x = 16 d; its ink must stay inside these rows (inclusive).
constexpr int kDigitCellW = 16, kDigitInkTop = 945, kDigitInkBottom = 955;
constexpr DigitRows kLevelDigitRows{938, 958};
constexpr DigitRows kScoreDigitRows{942, 962};
constexpr DigitRows kGearDigitRows{942, 961};
constexpr Rect kLevelLabel{164, 942, 240, 958};
constexpr Rect kLevelLabelOnPanel{650, 15, 750, 35};  // stretched 100/76 wide, 20/16 tall
constexpr Rect kBannerProblems{0, 1032, 192, 1086};
constexpr Rect kBannerGoodLuck{192, 1032, 320, 1086};
constexpr Rect kBannerTheEnd{0, 1309, 127, 1339};
constexpr Rect kSpeedLabel{127, 1311, 320, 1341};
// The panel shrinks the speed label onto (180,10)-(363,35) and puts the gear digit at x 335..351.
constexpr Rect kSpeedLabelOnPanel{180, 10, 363, 35};
constexpr int kGearDigitLeft = 335, kGearDigitRight = 351;

// The last wreck strip ends on row 1311, over the tops of the two lower banner rectangles;
// their frames start below it so every wreck cell keeps a black key pixel.
constexpr int kWreckStripBottom = 1312;

// Birth frames are painted over this part of the backdrop and copied back onto it;
// frame n of the birth picture lies at y = n * height.
constexpr Rect kBirthArea{300, 151, 460, 309};
constexpr int kBirthFrames = 9;
constexpr int kBirthBorder = 4;  // untouched so the frame edges match the backdrop

// The About picture's dark corner under the notice and the web address, to the picture's
// right and bottom edges; the labels keep 8 px inside it.
constexpr int kAboutPanelLeft = 208, kAboutPanelTop = 315;
constexpr int kAboutPanelMargin = 8;

}  // namespace assets

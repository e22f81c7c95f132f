#include "game/panel.h"

#include <cmath>
#include <string>

#include "game/globals.h"
#include "game/rocket.h"
#include "game/scene.h"

namespace game {

namespace {

using platform::RGB;

constexpr platform::TColor Blue = RGB(0, 0, 255);
constexpr platform::TColor Yellow = RGB(255, 255, 0);
constexpr platform::TColor Red = RGB(255, 0, 0);
constexpr platform::TColor Lime = RGB(0, 255, 0);

// The digit row holds one 16-pixel cell per digit; each number reads it
// through its own vertical window.
TRect Glyph(int digit, const assets::DigitRows& rows) {
  const int left = assets::kDigitCellW * digit;
  return {left, rows.top, left + assets::kDigitCellW, rows.bottom};
}
TRect LevelGlyph(int d) { return Glyph(d, assets::kLevelDigitRows); }
TRect ScoreGlyph(int d) { return Glyph(d, assets::kScoreDigitRows); }
TRect GearGlyph(int d) { return Glyph(d, assets::kGearDigitRows); }

// Product in integers, quotient in floating point, truncated.
int BarLength(int value, int max) {
  return static_cast<int>(std::trunc(static_cast<double>(value * 160) / max));
}

void Bar(TCanvas& canvas, platform::TColor color, int y, int length) {
  canvas.Pen.Color = color;
  canvas.Pen.Width = 4;
  canvas.MoveTo(0, y);
  canvas.LineTo(length, y);
}

}  // namespace

void TSystemPanel::Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
                         const TImage* auxImage) {
  TTor::Setup(frame, x, y, dx, dy, image, auxImage);
}

void TSystemPanel::Step(TCanvas& canvas, TList&, int) {
  if (Animate == nullptr || Animate->Ship == nullptr) return;
  const TRocket& ship = *Animate->Ship;
  if (ship.Image == nullptr) return;
  const TBitmap& atlas = ship.Image->Bitmap;

  // The ship now flying counts among the ships left.
  for (int i = 0; i < Animate->Lives; ++i) {
    canvas.CopyRect({32 * i, 0, 32 * i + 32, 32}, atlas, ToRect(assets::kShip.cell(0)));
  }

  const platform::TColor energy = SuperShotTicks > 0 ? Blue : ship.Energy >= 300 ? Yellow : Red;
  Bar(canvas, energy, 30, BarLength(ship.Energy, ship.MaxEnergy));
  Bar(canvas, ship.Health >= 30 ? Lime : Red, 36, BarLength(ship.Health, ship.MaxHealth));

  canvas.CopyRect({650, 15, 750, 35}, atlas, ToRect(assets::kLevelLabel));

  // One cell for levels 1 to 9; from 10 on two cells centred on the same place.
  const int level = Animate->Level;
  if (level < 10) {
    canvas.CopyRect({755, 10, 771, 30}, atlas, LevelGlyph(level));
  } else {
    canvas.CopyRect({747, 10, 763, 30}, atlas, LevelGlyph(level / 10));
    canvas.CopyRect({763, 10, 779, 30}, atlas, LevelGlyph(level % 10));
  }

  // Centred on x 540; no digits at all for a score of 0.
  if (Score > 0) {
    const std::string digits = std::to_string(Score);
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
      const int left = 540 + 16 * i - 8 * n;
      canvas.CopyRect({left, 15, left + 16, 35}, atlas, ScoreGlyph(digits[i] - '0'));
    }
  }

  canvas.CopyRect(ToRect(assets::kSpeedLabelOnPanel), atlas, ToRect(assets::kSpeedLabel));
  canvas.CopyRect({assets::kGearDigitLeft, 15, assets::kGearDigitRight, 32}, atlas,
                  GearGlyph(Gear));
}

}  // namespace game

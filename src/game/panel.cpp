#include "game/panel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/globals.h"
#include "game/panel_layer.h"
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

constexpr int kBarPen = 4;

void Bar(TCanvas& canvas, platform::TColor color, int y, int length) {
  canvas.Pen.Color = color;
  canvas.Pen.Width = kBarPen;
  canvas.MoveTo(0, y);
  canvas.LineTo(length, y);
}

// Where the parts after the bars stand on the field.
constexpr int kLevelDigitLeft = 755;  // levels 10 and on: two cells centred there
constexpr int kScoreCentre = 540;     // the score's digits are centred on it
constexpr int kMaxScoreDigits = std::numeric_limits<int>::digits10 + 1;

// What the panel draws after its bars starts this far right: the speed
// label, the gear, the level and the widest score.
constexpr int kAfterBarsLeft = assets::kSpeedLabelOnPanel.Left;
static_assert(assets::kGearDigitLeft >= kAfterBarsLeft &&
              kScoreCentre - 8 * kMaxScoreDigits >= kAfterBarsLeft &&
              assets::kLevelLabelOnPanel.Left >= kAfterBarsLeft);

}  // namespace

void TSystemPanel::DrawBars(TCanvas& canvas, const TBars& bars) {
  Bar(canvas, bars.EnergyColor, 30, bars.EnergyLength);
  Bar(canvas, bars.HealthColor, 36, bars.HealthLength);
}

bool TSystemPanel::BarsEndBeforeTheRest(const TBars& bars) {
  // Past its right end a bar leaves every pixel alone.
  const int end = std::max({0, bars.EnergyLength, bars.HealthLength}) + kBarPen + 1;
  return end <= kAfterBarsLeft;
}

const TRocket* TSystemPanel::DrawnShip() const {
  if (Animate == nullptr || Animate->Ship == nullptr || Animate->Ship->Image == nullptr)
    return nullptr;
  return Animate->Ship;
}

TSystemPanel::TLook TSystemPanel::Look() const {
  const TRocket* ship = DrawnShip();
  if (ship == nullptr) return {};
  const TBitmap& atlas = ship->Image->Bitmap;
  return {&atlas, atlas.Stamp(), Animate->Lives, Animate->Level, Score, Gear};
}

TSystemPanel::TBars TSystemPanel::Bars() const {
  const TRocket* ship = DrawnShip();
  if (ship == nullptr) return {};
  TBars bars;
  bars.EnergyColor = SuperShotTicks > 0 ? Blue : ship->Energy >= 300 ? Yellow : Red;
  bars.EnergyLength = BarLength(ship->Energy, ship->MaxEnergy);
  bars.HealthColor = ship->Health >= 30 ? Lime : Red;
  bars.HealthLength = BarLength(ship->Health, ship->MaxHealth);
  return bars;
}

void TSystemPanel::Draw(TCanvas& canvas, const TLook& look, const TBars* bars) {
  if (look.Atlas == nullptr) return;
  const TBitmap& atlas = *look.Atlas;

  // The ship now flying counts among the ships left.
  for (int i = 0; i < look.Lives; ++i) {
    canvas.CopyRect({32 * i, 0, 32 * i + 32, 32}, atlas, assets::kShip.cell(0));
  }

  if (bars != nullptr) DrawBars(canvas, *bars);

  canvas.CopyRect(assets::kLevelLabelOnPanel, atlas, assets::kLevelLabel);

  // One cell for levels 1 to 9; from 10 on two cells centred on the same place.
  const int level = look.Level;
  if (level < 10) {
    canvas.CopyRect({kLevelDigitLeft, 10, kLevelDigitLeft + 16, 30}, atlas, LevelGlyph(level));
  } else {
    const int left = kLevelDigitLeft - 8;
    canvas.CopyRect({left, 10, left + 16, 30}, atlas, LevelGlyph(level / 10));
    canvas.CopyRect({left + 16, 10, left + 32, 30}, atlas, LevelGlyph(level % 10));
  }

  // No digits at all for a score of 0.
  if (look.Score > 0) {
    const std::string digits = std::to_string(look.Score);
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
      const int left = kScoreCentre + 16 * i - 8 * n;
      canvas.CopyRect({left, 15, left + 16, 35}, atlas, ScoreGlyph(digits[i] - '0'));
    }
  }

  canvas.CopyRect(assets::kSpeedLabelOnPanel, atlas, assets::kSpeedLabel);
  canvas.CopyRect({assets::kGearDigitLeft, 15, assets::kGearDigitRight, 32}, atlas,
                  GearGlyph(look.Gear));
}

void TSystemPanel::Step(TCanvas& canvas, TList&, int) {
  const TLook look = Look();
  const TBars bars = Bars();
  // First in the scene, the panel but its bars lives in the layer the field
  // is restored from.
  TPanelLayer* layer = Animate != nullptr ? Animate->PanelLayerFor(*this) : nullptr;
  if (layer != nullptr) return layer->Draw(canvas, look, bars);
  Draw(canvas, look, &bars);
}

}  // namespace game

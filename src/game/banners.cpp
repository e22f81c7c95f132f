#include "game/banners.h"

#include "game/birth.h"
#include "game/globals.h"
#include "game/random.h"
#include "game/scene.h"

namespace game {

TTitle::~TTitle() { BannerShowing = false; }

void TTitle::Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
                   const TImage* auxImage) {
  TTor::Setup(frame, x, y, dx, dy, image, auxImage);
  BannerShowing = true;
}

void TTitle::Start(TAnimate* scene, const TImage* picture) {
  Scene = scene;
  Delta = 1;
  Picture = picture;
  BannerShowing = true;
  // The first ship is on its way already: the opening makes its birth.
  ShipInPlay = true;
}

void TTitle::Step(TCanvas&, TList& list, int index) {
  // Frame runs 1, 2, 3 (chime), 4, 5, then drops below zero.
  if (Frame >= 5) {
    Delta = -8;
    Frame -= 8;
  } else {
    Frame += Delta;
    if (Frame == 3) PlaySound(Sfx::Level);
  }
  if (Frame >= 0) return;

  Randomize();
  AddLevelRocks(*Scene, Scene->Level, Picture);

  AddShipBirth(*Scene, AuxImage, Picture);

  LevelStarted = true;
  const auto self = list.Extract(index);
}

std::unique_ptr<TGameMessage> TGameMessage::Make(int kind, int x, int y, const TImage* atlas) {
  auto banner = std::make_unique<TGameMessage>();
  banner->Setup(0, x, y, 0, 0, atlas, nullptr);
  banner->Kind = kind;
  return banner;
}

TGameMessage::~TGameMessage() { BannerShowing = false; }

void TGameMessage::Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
                         const TImage* auxImage) {
  TTor::Setup(frame, x, y, dx, dy, image, auxImage);
  Delta = 1;
  BannerShowing = true;
}

void TGameMessage::Step(TCanvas& canvas, TList& list, int index) {
  static constexpr assets::Rect kCaptions[] = {
      assets::kBannerProblems,  // ship lost
      assets::kBannerGoodLuck,  // level cleared
      assets::kBannerTheEnd,    // game over
  };
  if (Kind >= ShipLost && Kind <= GameOver && Image != nullptr)
    canvas.CopyRect({320, 260, 480, 340}, Image->Bitmap, kCaptions[Kind - 1]);

  // Frame climbs to 8 and falls back below zero: 17 ticks in all.
  if (Frame >= 8) Delta = -1;
  Frame += Delta;
  if (Frame < 0) {
    const auto self = list.Extract(index);  // its destructor clears BannerShowing
  }
}

}  // namespace game

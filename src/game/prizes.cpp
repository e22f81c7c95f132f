/*
 * Prizes drift and bounce while their cells turn, then burst by themselves once Lifetime runs out,
 * unless Hit comes first. Hit switches Step to its exploding branch, which draws explosion cells
 * from Frame up to the last one and then extracts the prize from the list. A collected prize
 * starts that branch at CollectedFrame and so skips the cells. The two derived prizes keep all of
 * this and only move StripTop to their own row of the atlas.
 */
#include "game/prizes.h"

#include "game/globals.h"
#include "game/random.h"

namespace game {

namespace {
// A collected prize jumps past the explosion cells and is gone at its next step.
constexpr int CollectedFrame = 16;
}  // namespace

void TPrizeLife::Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
                       const TImage* auxImage) {
  TTor::Setup(frame, x, y, dx, dy, image, auxImage);
  UseStrip(assets::kHealthPrize);
  // Random(60) gives 0 to 59, so a prize lasts 195 to 254 ticks before expiry.
  Lifetime = 195 + Random(60);
  Collected = false;
}

void TPrizeLife::Step(TCanvas& canvas, TList& list, int index) {
  if (!Exploding) {
    MoveAndBounce();
    DrawImage(canvas, FrameRect(Frame), X, Y, Width, Height);
    // One cell every third tick.
    if (FrameDelay <= 1) {
      ++FrameDelay;
    } else {
      FrameDelay = 0;
      Frame = Frame >= assets::kHealthPrize.lastFrame() ? 0 : Frame + 1;
    }
    if (Lifetime < 0) {
      Hit(Expired, nullptr);
    } else {
      --Lifetime;
    }
    return;
  }

  if (Frame >= assets::kExplosion.lastFrame()) {
    const auto self = list.Extract(index);
    return;
  }
  DrawImage(canvas, ExplosionRect(Frame), X, Y, Width, Height);
  ++Frame;
}

void TPrizeLife::Hit(int index, TList*) {
  // Later hits, such as the ship touching the prize again on the next tick, change nothing and
  // play no second sound.
  if (Exploding) return;
  Collected = index == TakenByShip;
  Exploding = true;
  PlaySound(Sfx::Prize);
  Frame = Collected ? CollectedFrame : 0;
}

void TPrizeEnergy::Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
                         const TImage* auxImage) {
  TPrizeLife::Setup(frame, x, y, dx, dy, image, auxImage);
  StripTop = assets::kWeaponPrize.top;
}

void TPrizeNon::Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
                      const TImage* auxImage) {
  TPrizeLife::Setup(frame, x, y, dx, dy, image, auxImage);
  StripTop = assets::kSuperShotPrize.top;
}

}  // namespace game

#pragma once

#include "game/tor.h"

namespace game {

// The health prize, and the base of the other two: drifts, turns, and
// bursts by itself unless the ship takes it first.
class TPrizeLife : public TTor {
 public:
  std::string_view ClassName() const override { return "TPrizeLife"; }
  void Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
             const TImage* auxImage) override;
  void Step(TCanvas& canvas, TList& list, int index) override;
  // index TakenByShip, Expired, or 0 and above: struck by a shot.
  void Hit(int index, TList* list) override;

  static constexpr int TakenByShip = -2;
  static constexpr int Expired = -1;

  int Lifetime = 0;
  bool Collected = false;
  int FrameDelay = 0;
};

// The weapon prize.
class TPrizeEnergy : public TPrizeLife {
 public:
  std::string_view ClassName() const override { return "TPrizeEnergy"; }
  void Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
             const TImage* auxImage) override;
};

// The super-shot prize.
class TPrizeNon : public TPrizeLife {
 public:
  std::string_view ClassName() const override { return "TPrizeNon"; }
  void Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
             const TImage* auxImage) override;
};

}  // namespace game

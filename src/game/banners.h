#pragma once

#include "game/tor.h"

namespace game {

class TAnimate;

// The level opening: a few ticks after a game begins it releases the
// level's rocks and the first ship's birth.
class TTitle : public TTor {
 public:
  ~TTitle() override;
  std::string_view ClassName() const override { return "TTitle"; }
  void Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
             const TImage* auxImage) override;
  void Step(TCanvas& canvas, TList& list, int index) override;
  void Start(TAnimate* scene, const TImage* picture);

  TAnimate* Scene = nullptr;
  const TImage* Picture = nullptr;
  int Delta = 0;
};

// A caption in the middle of the field for 17 ticks.
class TGameMessage : public TTor {
 public:
  enum : int { ShipLost = 1, LevelCleared = 2, GameOver = 3 };

  ~TGameMessage() override;
  std::string_view ClassName() const override { return "TGameMessage"; }
  void Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
             const TImage* auxImage) override;
  void Step(TCanvas& canvas, TList& list, int index) override;

  // A banner of the kind, set up at (x, y), ready to append.
  static std::unique_ptr<TGameMessage> Make(int kind, int x, int y, const TImage* atlas);

  int Delta = 0;
  int Kind = 0;
};

}  // namespace game

#pragma once

#include "game/tor.h"

namespace game {

// One piece of a lost ship's wreck, playing its strip once.
class TOscRocket : public TTor {
 public:
  std::string_view ClassName() const override { return "TOscRocket"; }
  void Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
             const TImage* auxImage) override;
  void Step(TCanvas& canvas, TList& list, int index) override;
};

// Scatters the five wreck pieces of a ship lost at (x, y) to the right and upward.
void MakeWreck(int x, int y, const TImage* atlas);

}  // namespace game

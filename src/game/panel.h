#pragma once

#include "game/tor.h"

namespace game {

class TAnimate;

// The head-up display along the top of the field, drawn while a ship exists.
class TSystemPanel : public TTor {
 public:
  std::string_view ClassName() const override { return "TSystemPanel"; }
  void Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
             const TImage* auxImage) override;
  void Step(TCanvas& canvas, TList& list, int index) override;

  TAnimate* Animate = nullptr;
};

}  // namespace game

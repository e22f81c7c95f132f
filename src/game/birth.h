#pragma once

#include "game/tor.h"

namespace game {

class TAnimate;

// A ship materialising at the centre of the field; on its ninth picture it
// hands the real ship to the scene.
class TBIRTH : public TTor {
 public:
  std::string_view ClassName() const override { return "TBIRTH"; }
  void Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
             const TImage* auxImage) override;
  void Step(TCanvas& canvas, TList& list, int index) override;
  void SetScene(TAnimate* scene) { Scene = scene; }

  TAnimate* Scene = nullptr;
};

// Appends a birth at the birth area's corner, drawing birthFrames and
// handing atlas on to the ship it makes.
void AddShipBirth(TAnimate& scene, const TImage* birthFrames, const TImage* atlas);

}  // namespace game

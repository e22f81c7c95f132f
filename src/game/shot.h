#pragma once

#include "game/tor.h"

namespace game {

// A shot: a short bright line that strikes what it touches once, then
// flies on unseen until it leaves the field.
class TRoute : public TTor {
 public:
  std::string_view ClassName() const override { return "TRoute"; }
  void Step(TCanvas& canvas, TList& list, int index) override;
};

}  // namespace game

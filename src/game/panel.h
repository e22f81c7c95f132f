#pragma once

#include <cstdint>

#include "game/tor.h"

namespace game {

class TAnimate;
class TRocket;

// The head-up display along the top of the field, drawn while a ship exists.
class TSystemPanel : public TTor {
 public:
  std::string_view ClassName() const override { return "TSystemPanel"; }
  void Step(TCanvas& canvas, TList& list, int index) override;

  // What the panel shows but its two bars: equal looks draw equal pixels.
  struct TLook {
    const TBitmap* Atlas = nullptr;  // none: nothing is drawn
    std::uint64_t AtlasStamp = 0;
    int Lives = 0;
    int Level = 0;
    int Score = 0;
    int Gear = 0;
    bool operator==(const TLook&) const = default;
  };
  // The energy and health bars, which change nearly every frame.
  struct TBars {
    platform::TColor EnergyColor = 0;
    int EnergyLength = 0;
    platform::TColor HealthColor = 0;
    int HealthLength = 0;
  };
  TLook Look() const;
  TBars Bars() const;
  // The whole panel, or without bars for the layer the scene keeps.
  static void Draw(TCanvas& canvas, const TLook& look, const TBars* bars);
  // The bars alone, as Draw draws them.
  static void DrawBars(TCanvas& canvas, const TBars& bars);
  // True when the bars end left of all that Draw puts after them, so that
  // drawing them last gives the same pixels.
  static bool BarsEndBeforeTheRest(const TBars& bars);
  // Everything the panel draws lies in these top rows of the field.
  static constexpr int kStripHeight = 64;

  TAnimate* Animate = nullptr;

 private:
  // The ship whose picture the panel draws from, or null: nothing is drawn.
  const TRocket* DrawnShip() const;
};

}  // namespace game

#pragma once

#include "game/panel.h"
#include "platform/damage.h"

namespace game {

// The status panel's drawing speed-up: the top strip of the backdrop with
// the panel, but its bars, drawn on it. While the panel is the scene's
// first entity, restoring the field from the layer equals restoring the
// backdrop and then drawing the panel, so a panel that shows the same as
// before is neither restored nor drawn again; only its two bars are.
class TPanelLayer {
 public:
  // The plain backdrop's strip, no look drawn yet. The backdrop must
  // outlive the layer's use; start again whenever it changes.
  void Start(const TBitmap& backdrop);
  // The field is restored from the backdrop alone, the panel drawn whole.
  void Stop() { on_ = false; }
  bool On() const { return on_; }

  // Copies r of the field back from what lies under the frame: the panel's
  // strip from the layer while it is on, the rest from the backdrop.
  void Restore(TCanvas& field, const TRect& r, const TBitmap& backdrop) const;
  // The panel's step while it is first: a changed look goes into the layer
  // and onto the field under it, then the bars go on top.
  void Draw(TCanvas& field, const TSystemPanel::TLook& look, const TSystemPanel::TBars& bars);

 private:
  void Show(TCanvas& field, const TSystemPanel::TLook& look);

  bool on_ = false;
  const TBitmap* backdrop_ = nullptr;  // the one given to Start
  TBitmap strip_;
  TSystemPanel::TLook look_;
  platform::TDamage toField_;  // what a change of look copies to the field
};

}  // namespace game

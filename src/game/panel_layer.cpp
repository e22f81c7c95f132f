#include "game/panel_layer.h"

#include <algorithm>

namespace game {

void TPanelLayer::Start(const TBitmap& backdrop) {
  // From here on the strip's damage holds where its look drew.
  on_ = true;
  backdrop_ = &backdrop;
  strip_.SetSize(backdrop.Width(), std::min(TSystemPanel::kStripHeight, backdrop.Height()));
  strip_.TrackDamage();
  const TRect whole{0, 0, strip_.Width(), strip_.Height()};
  TCanvas(strip_).CopyRect(whole, backdrop, whole);
  strip_.Damage().Clear();
  look_ = {};
}

void TPanelLayer::Restore(TCanvas& field, const TRect& r, const TBitmap& backdrop) const {
  const int height = on_ ? strip_.Height() : 0;
  const int split = std::clamp(height, r.Top, r.Bottom);
  const TRect top{r.Left, r.Top, r.Right, split};
  const TRect bottom{r.Left, split, r.Right, r.Bottom};
  if (top.Height() > 0) field.CopyRect(top, strip_, top);
  if (bottom.Height() > 0) field.CopyRect(bottom, backdrop, bottom);
}

void TPanelLayer::Draw(TCanvas& field, const TSystemPanel::TLook& look,
                       const TSystemPanel::TBars& bars) {
  Show(field, look);
  // The bars go on top, as drawn in order, while nothing drawn after them
  // in the panel could lie under them; else the panel is drawn whole again.
  if (TSystemPanel::BarsEndBeforeTheRest(bars)) {
    if (look.Atlas != nullptr) TSystemPanel::DrawBars(field, bars);
  } else {
    TSystemPanel::Draw(field, look, &bars);
  }
}

void TPanelLayer::Show(TCanvas& field, const TSystemPanel::TLook& look) {
  // Unchanged, every pixel of it is on the field already: restored from the
  // layer or left from before.
  if (look == look_) return;
  // The old look comes off the layer and the new one goes on. The field
  // takes every tile either look drew on; the panel steps first, so nothing
  // else is on them yet this frame.
  TCanvas layer(strip_);
  toField_ = strip_.Damage();
  for (const TRect& r : toField_.Rects()) layer.CopyRect(r, *backdrop_, r);
  strip_.Damage().Clear();
  TSystemPanel::Draw(layer, look, nullptr);
  toField_.Merge(strip_.Damage());
  for (const TRect& r : toField_.Rects()) field.CopyRect(r, strip_, r);
  look_ = look;
}

}  // namespace game

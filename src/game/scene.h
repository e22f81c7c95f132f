#pragma once

#include <memory>

#include "game/panel.h"
#include "game/tor.h"
#include "platform/backend.h"

namespace game {

class TRocket;

// Where a composed frame goes: the main window's canvas.
class TFrameTarget {
 public:
  virtual ~TFrameTarget() = default;
  // changed: what differs from the previous frame drawn from this bitmap.
  virtual void Draw(int x, int y, const TBitmap& frame, const platform::TDamage* changed) = 0;
};

// The play field: owns every entity, composes each frame over the
// backdrop, steps every entity once per pass, and holds level and lives.
class TAnimate {
 public:
  TAnimate(TFrameTarget& targetCanvas, const TImage& background);
  ~TAnimate();

  void Render();
  void Add(std::unique_ptr<TTor> entity);
  void SetShip(std::unique_ptr<TRocket> ship);
  void TrySpawnShip(const TImage* birthFrames, const TImage* atlas);
  void NextLevel(const TImage* atlas);
  void Reset(const TImage* atlas, const TImage* emptyPicture, const TImage* birthFrames);
  // A game's first entities: the opening timer, a reseed, the status panel.
  void OpenGame(const TImage* atlas, const TImage* emptyPicture, const TImage* birthFrames);

  TRocket* Ship = nullptr;
  TBitmap BackBuffer;
  const TImage* Background;
  TFrameTarget* TargetCanvas;
  TList Objects;
  int Level = 1;
  int MaxLevel = 20;
  int Lives = 5;
  // Games begun since the scene was made, the first one included, and the
  // highest level reached in them: for the statistics of a headless run.
  int GamesBegun = 1;
  int HighestLevel = 1;
  // What the last frame changed, handed on with it.
  platform::TDamage Changed;

  // The panel layer: the top strip of the backdrop with the panel, but its
  // bars, drawn on it. While the panel is the first entity, restoring the
  // field from it equals restoring the backdrop and then drawing the panel,
  // so a panel that shows the same as before is neither restored nor drawn
  // again; only its two bars are. Off, the panel draws every frame like any
  // other entity.
  bool PanelLayerAllowed = true;
  // True while this frame's entities step and the panel is in the layer.
  bool ShowsPanelLayer(const TSystemPanel& panel) const;
  // Puts a changed look into the layer and onto the field under it.
  void ShowPanel(const TSystemPanel::TLook& look, TCanvas& canvas);

 private:
  void RestoreBackdrop(TCanvas& canvas);
  bool PanelFirst() const;
  void StartPanelLayer();

  std::uint64_t restoredFrom_ = 0;  // the backdrop's stamp at the last restore
  bool layered_ = false;            // the field is restored from the panel layer
  bool stepping_ = false;           // Render's entities are stepping
  TBitmap panelLayer_;
  TSystemPanel::TLook layerLook_;
  platform::TDamage toField_;  // what a change of look copies to the field
};

// A level's large rocks: all in the upper left, drifting left and down,
// each drawing Y, DX, DY, X in that order. Used by the level opening and
// by the next level.
void AddLevelRocks(TAnimate& scene, int count, const TImage* atlas);

}  // namespace game

#pragma once

#include <memory>

#include "game/panel.h"
#include "game/panel_layer.h"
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

  // Off, the status panel draws every frame like any other entity.
  bool PanelLayerAllowed = true;
  // The layer the panel steps through: while this frame's entities step
  // and the panel is first. Else null: the panel draws itself whole.
  TPanelLayer* PanelLayerFor(const TSystemPanel& panel);

 private:
  void RestoreBackdrop(TCanvas& canvas);
  bool PanelFirst() const;

  std::uint64_t restoredFrom_ = 0;  // the backdrop's stamp at the last restore
  bool stepping_ = false;           // Render's entities are stepping
  TPanelLayer panelLayer_;
};

// A level's large rocks: all in the upper left, drifting left and down,
// each drawing Y, DX, DY, X in that order. Used by the level opening and
// by the next level.
void AddLevelRocks(TAnimate& scene, int count, const TImage* atlas);

}  // namespace game

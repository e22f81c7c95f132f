#include "game/scene.h"

#include <algorithm>
#include <exception>

#include "game/entities.h"
#include "game/globals.h"
#include "game/random.h"
#include "platform/input.h"

namespace game {

void AddLevelRocks(TAnimate& scene, int count, const TImage* atlas) {
  for (int i = 0; i < count; ++i) {
    const int y = Random(260);
    const double dx = -Random(800) / 100.0;
    const double dy = Random(700) / 100.0;
    const int x = Random(400);
    auto rock = std::make_unique<TTor>();
    rock->Setup(10, x, y, dx, dy, atlas, nullptr);
    rock->CreateBuffer();
    scene.Add(std::move(rock));
  }
}

TAnimate::TAnimate(TFrameTarget& targetCanvas, const TImage& background)
    : BackBuffer(kField.Width, kField.Height),
      Background(&background),
      TargetCanvas(&targetCanvas) {
  BackBuffer.TrackDamage();
}

TAnimate::~TAnimate() = default;

void TAnimate::Render() {
  AsteroidCount = 0;
  TCanvas canvas(BackBuffer);
  RestoreBackdrop(canvas);
  stepping_ = true;
  try {
    int index = 0;
    while (index < Objects.Count()) {
      TTor* entity = Objects[index];
      if (IsRock(*entity)) ++AsteroidCount;
      const int count = Objects.Count();
      entity->Step(canvas, Objects, index);
      // An entity that removed itself, or appended others, leaves its index
      // to whatever now stands there.
      if (Objects.Count() == count) ++index;
    }
  } catch (const std::exception&) {
    // The pass ends early; the partly composed frame is still shown.
  }
  stepping_ = false;
  // What changed since the last frame: what was drawn then, now covered by
  // the backdrop, and what was drawn now.
  Changed.Merge(BackBuffer.Damage());
  TargetCanvas->Draw(FieldLeft, FieldTop, BackBuffer, &Changed);
  FieldCleared = AsteroidCount == 0;
}

void TAnimate::RestoreBackdrop(TCanvas& canvas) {
  // The whole field is the backdrop again, but only what was drawn over it
  // since the last restore needs copying: the rest still is the backdrop.
  const TBitmap& backdrop = Background->Bitmap;
  const bool layered = PanelFirst();
  if (backdrop.Stamp() != restoredFrom_ || layered != panelLayer_.On()) {
    restoredFrom_ = backdrop.Stamp();
    if (layered) {
      panelLayer_.Start(backdrop);
    } else {
      panelLayer_.Stop();
    }
    BackBuffer.Damage().MarkAll();
  }
  Changed = BackBuffer.Damage();
  for (const TRect& r : Changed.Rects()) panelLayer_.Restore(canvas, r, backdrop);
  BackBuffer.Damage().Clear();
}

bool TAnimate::PanelFirst() const {
  if (!PanelLayerAllowed || Objects.Count() == 0) return false;
  const TTor* first = Objects[0];
  return first->ClassName() == "TSystemPanel" &&
         static_cast<const TSystemPanel*>(first)->Animate == this;
}

TPanelLayer* TAnimate::PanelLayerFor(const TSystemPanel& panel) {
  const bool first = Objects.Count() > 0 && Objects[0] == &panel;
  return stepping_ && panelLayer_.On() && first ? &panelLayer_ : nullptr;
}

void TAnimate::Add(std::unique_ptr<TTor> entity) { Objects.Add(std::move(entity)); }

void TAnimate::SetShip(std::unique_ptr<TRocket> ship) {
  Ship = ship.get();
  Objects.Add(std::move(ship));
}

void TAnimate::TrySpawnShip(const TImage* birthFrames, const TImage* atlas) {
  const bool spaceHeld = Input != nullptr && Input->Keys(platform::vk::Space);
  if (!spaceHeld && !DemoMode) return;

  if (Lives == 0) {
    Add(TGameMessage::Make(TGameMessage::GameOver, 0, 0, atlas));
    return;
  }
  if (Lives < 0 || BannerShowing || ShipInPlay || Ship != nullptr) return;

  ShipInPlay = true;
  AddShipBirth(*this, birthFrames, atlas);
}

void TAnimate::NextLevel(const TImage* atlas) {
  if (!FieldCleared || Level >= MaxLevel || !LevelStarted || Lives <= 0) return;
  ++Level;
  if (Level > HighestLevel) HighestLevel = Level;
  AddLevelRocks(*this, Level, atlas);

  if (Ship != nullptr) {
    const int at = Objects.IndexOf(Ship);
    if (at >= 0) (void)Objects.Extract(at);  // its destructor clears Ship
    Ship = nullptr;
  }
  ShipInPlay = false;
  BannerShowing = true;

  Add(TGameMessage::Make(TGameMessage::LevelCleared, 100, 100, atlas));

  Randomize();
  LevelStarted = true;
}

void TAnimate::Reset(const TImage* atlas, const TImage* emptyPicture, const TImage* birthFrames) {
  // Every entity gets one last step before it goes.
  TCanvas canvas(BackBuffer);
  while (Objects.Count() > 0) {
    Objects[0]->Step(canvas, Objects, 0);
    if (Objects.Count() > 0) (void)Objects.Extract(0);
  }

  ShipHealth = 0;
  Score = 0;
  BannerShowing = false;
  LevelStarted = false;
  Level = 1;
  MaxLevel = 20;
  Lives = 5;
  Ship = nullptr;
  ++GamesBegun;
  OpenGame(atlas, emptyPicture, birthFrames);
}

void TAnimate::OpenGame(const TImage* atlas, const TImage* emptyPicture,
                        const TImage* birthFrames) {
  auto title = std::make_unique<TTitle>();
  title->CreateBuffer();
  title->Setup(0, 150, 200, 0, 0, emptyPicture, birthFrames);
  title->Start(this, atlas);
  Add(std::move(title));

  Randomize();

  // Right after the opening timer, so that it is stepped first once the
  // timer has gone.
  auto panel = std::make_unique<TSystemPanel>();
  panel->Setup(10, 200, 400, 0, 0, nullptr, nullptr);
  panel->Animate = this;
  Add(std::move(panel));
}

}  // namespace game

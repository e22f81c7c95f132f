#include "game/rocket.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <typeinfo>

#include "game/angles.h"
#include "game/banners.h"
#include "game/fragments.h"
#include "game/globals.h"
#include "game/prizes.h"
#include "game/random.h"
#include "game/scene.h"
#include "game/shot.h"
#include "game/wreck.h"

namespace game {

namespace {

// What touching each kind does. Exact classes only: a class derived from
// one of these is not matched.
enum class Contact { None, Health, Weapon, SuperShot, Large, Medium, Small };

Contact ContactKind(const TTor& e) {
  const std::type_info& t = typeid(e);
  if (t == typeid(TPrizeLife)) return Contact::Health;
  if (t == typeid(TPrizeEnergy)) return Contact::Weapon;
  if (t == typeid(TPrizeNon)) return Contact::SuperShot;
  if (t == typeid(TTor)) return Contact::Large;
  if (t == typeid(TOscoloc1)) return Contact::Medium;
  if (t == typeid(TOscoloc2)) return Contact::Small;
  return Contact::None;
}

constexpr int TakenByShip = TPrizeLife::TakenByShip;

}  // namespace

TRocket::~TRocket() {
  if (Scene != nullptr) Scene->Ship = nullptr;
}

void TRocket::Setup(int frame, int x, int y, double dx, double dy, const TImage* image,
                    const TImage* auxImage) {
  TTor::Setup(frame, x, y, dx, dy, image, auxImage);
  FireDelay = 0;
  UseStrip(assets::kShip);
  Speed = 0;
  MaxEnergy = 1000;
  Health = 100;
  MaxHealth = 100;
  ShipMaxHealth = 100;
  Energy = 1000;
}

// The ship's damage comes from its own collision pass; shots never test it.
void TRocket::Hit(int, TList*) {}

void TRocket::Step(TCanvas& canvas, TList& list, int index) {
  if (SuperShotTicks > 0) --SuperShotTicks;
  CheckCollisions(list);
  ShipHealth = Health > 0 ? Health : 0;
  if (Health >= 1) {
    FlyingTick(canvas);
  } else if (ExplodingTick(canvas)) {
    const auto self = list.Extract(index);
    LeaveWreck();
  }
}

void TRocket::CheckCollisions(TList& list) {
  if (Health == ExplodingMark) return;
  const TIntPair v = HeadingVector(Frame, 32);
  const int hx = v.X / 2;
  const int hy = v.Y / 2;
  const int cx = X + 32;
  const int cy = Y + 32;
  // Centre, nose and its two mirrors, then the same at half the distance.
  // The point straight behind is not tested.
  const std::array<platform::TPoint, 7> probes = {{
      {cx, cy},
      {cx + v.X, cy + v.Y},
      {cx - v.X, cy + v.Y},
      {cx + v.X, cy - v.Y},
      {cx + hx, cy + hy},
      {cx - hx, cy + hy},
      {cx + hx, cy - hy},
  }};

  const TProbeBox reach(probes);
  for (int i = 0; i < list.Count(); ++i) {
    TTor& e = *list[i];
    TRect bounds;
    e.GetBounds(bounds);
    if (!reach.MayHold(bounds)) continue;
    const Contact kind = ContactKind(e);
    if (kind == Contact::None) continue;
    bool touching = false;
    for (const auto& p : probes) {
      if (PointInRect(p.X, p.Y, bounds)) {
        touching = true;
        break;
      }
    }
    if (!touching) continue;

    // Neither the target's Exploding flag nor an earlier contact matters:
    // every tick of contact counts.
    switch (kind) {
      case Contact::Health:
        e.Hit(TakenByShip, nullptr);
        if (Health + 15 < MaxHealth) Health += 15;
        Score += 5;
        break;
      case Contact::Weapon:
        e.Hit(TakenByShip, nullptr);
        if (WeaponLevel < 2) ++WeaponLevel;
        Score += 10;
        break;
      case Contact::SuperShot:
        e.Hit(TakenByShip, nullptr);
        SuperShotTicks = 500;
        Score += 15;
        break;
      case Contact::Large:
        e.Hit(i, &list);
        if (!Invulnerable) Health -= 15;
        break;
      case Contact::Medium:
        e.Hit(i, &list);
        if (!Invulnerable) Health -= 10;
        break;
      case Contact::Small:
        e.Hit(i, &list);
        if (!Invulnerable) Health -= 4;
        break;
      case Contact::None:
        break;
    }
  }
}

void TRocket::FlyingTick(TCanvas& canvas) {
  // No drift of its own: the step comes from heading and speed every tick.
  const TIntPair step = HeadingVector(Frame, Speed);
  DX = step.X;
  DY = step.Y;

  // The ship wraps where the rocks bounce.
  if (X + DX + 64 < 0) X = 800;
  if (X + DX - 64 > 800) X = -64;
  if (Y + DY - 64 > 600) Y = -64;
  if (Y + DY + 64 < 0) Y = 664;
  X = Trunc(X + DX);
  Y = Trunc(Y + DY);

  // Heading cell h, from the top of the atlas.
  DrawImage(canvas, FrameRect(Frame), X, Y, Width, Height);

  if (FireRequest == FireMark) {
    if (FireDelay < 2) {
      ++FireDelay;
    } else {
      Fire();
    }
  }

  if (Energy < 1000) Energy += 5;
}

void TRocket::Fire() {
  PlaySound(Sfx::Shot);
  FireDelay = 0;
  // The pilots keep Speed far below 25, so shots fly at 25.
  const double shotSpeed = Speed > 25 ? std::trunc(Speed + 10) : 25;
  const TIntPair s = HeadingVector(Frame, shotSpeed);

  auto addShot = [&](int x, int y) {
    auto shot = std::make_unique<TRoute>();
    shot->Setup(0, x, y, s.X, s.Y, nullptr, nullptr);
    AddToScene(std::move(shot));
  };
  if (WeaponLevel == 1 || WeaponLevel == 2) {
    for (const int offset : {100, 351}) {
      const TIntPair m = MuzzlePoint(X + 32, Y + 32, 17, 17, 0, 0, offset, Frame);
      addShot(m.X, m.Y);
    }
  }
  if (WeaponLevel == 0 || WeaponLevel == 2) addShot(X + 32, Y + 32);

  FireRequest = 0;
  if (SuperShotTicks <= 0) Energy -= 100;
}

bool TRocket::ExplodingTick(TCanvas& canvas) {
  if (Health != ExplodingMark) {
    Frame = 0;
    Health = ExplodingMark;
  }
  WeaponLevel = 0;
  SuperShotTicks = 0;

  // Frame is still what the pilots turn, so a held turn skips or holds cells.
  DrawImage(canvas, ExplosionRect(Frame), X, Y, 64, 64);
  if (Frame < assets::kExplosion.lastFrame()) {
    ++Frame;
    return false;
  }
  return true;
}

void TRocket::LeaveWreck() {
  Active = false;
  Frame = 0;
  --Scene->Lives;
  ShipInPlay = false;
  BannerShowing = true;

  auto banner = std::make_unique<TGameMessage>();
  banner->Setup(0, X, Y, 0, 0, Image, nullptr);
  banner->Kind = TGameMessage::ShipLost;
  AddToScene(std::move(banner));

  MakeWreck(X, Y, Image);
  PlaySound(Sfx::Wreck);
}

}  // namespace game

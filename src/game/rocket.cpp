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

// What a prize gives the ship besides its points.
enum class Benefit { None, Health, Weapon, SuperShot };

// What touching each kind does. Exact classes only: a class derived from
// one of these is not matched. A prize is taken and pays its points whether
// or not its benefit applies; a rock is struck and costs health.
struct TContact {
  const std::type_info* kind;
  Benefit benefit;
  int damage;
  int points;
};

namespace {

constexpr TContact kContacts[] = {
    {&typeid(TPrizeLife), Benefit::Health, 0, 5},
    {&typeid(TPrizeEnergy), Benefit::Weapon, 0, 10},
    {&typeid(TPrizeNon), Benefit::SuperShot, 0, 15},
    {&typeid(TTor), Benefit::None, 15, 0},
    {&typeid(TOscoloc1), Benefit::None, 10, 0},
    {&typeid(TOscoloc2), Benefit::None, 4, 0},
};

// The contact for e's kind, or null: the ship passes through it.
const TContact* ContactWith(const TTor& e) {
  const std::type_info& t = typeid(e);
  for (const TContact& c : kContacts) {
    if (*c.kind == t) return &c;
  }
  return nullptr;
}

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

std::array<platform::TPoint, 7> TRocket::Probes() const {
  const TIntPair v = HeadingVector(Frame, 32);
  const int hx = v.X / 2;
  const int hy = v.Y / 2;
  const int cx = X + 32;
  const int cy = Y + 32;
  // Centre, nose and its two mirrors, then the same at half the distance.
  // The point straight behind is not tested.
  return {{
      {cx, cy},
      {cx + v.X, cy + v.Y},
      {cx - v.X, cy + v.Y},
      {cx + v.X, cy - v.Y},
      {cx + hx, cy + hy},
      {cx - hx, cy + hy},
      {cx + hx, cy - hy},
  }};
}

void TRocket::CheckCollisions(TList& list) {
  if (Health == ExplodingMark) return;
  const std::array<platform::TPoint, 7> probes = Probes();
  const TProbeBox reach(probes);
  // Neither the target's Exploding flag nor an earlier contact matters:
  // every tick of contact counts, with every target touched.
  for (int i = 0; i < list.Count(); ++i) {
    TTor& e = *list[i];
    TRect bounds;
    e.GetBounds(bounds);
    if (!reach.MayHold(bounds)) continue;
    const TContact* contact = ContactWith(e);
    if (contact != nullptr && AnyPointInRect(probes, bounds)) Touch(e, *contact, i, list);
  }
}

void TRocket::Touch(TTor& e, const TContact& contact, int index, TList& list) {
  if (contact.benefit == Benefit::None) {
    e.Hit(index, &list);
  } else {
    e.Hit(TPrizeLife::TakenByShip, nullptr);
  }
  switch (contact.benefit) {
    case Benefit::Health:
      // Never to full health or above.
      if (Health + 15 < MaxHealth) Health += 15;
      break;
    case Benefit::Weapon:
      if (WeaponLevel < 2) ++WeaponLevel;
      break;
    case Benefit::SuperShot:
      SuperShotTicks = 500;  // set again, not added
      break;
    case Benefit::None:
      break;
  }
  if (!Invulnerable) Health -= contact.damage;
  Score += contact.points;
}

void TRocket::FlyingTick(TCanvas& canvas) {
  // No drift of its own: the step comes from heading and speed every tick.
  const TIntPair step = HeadingVector(Frame, Speed);
  DX = step.X;
  DY = step.Y;

  // The ship wraps where the rocks bounce.
  if (X + DX + 64 < 0) X = kField.Width;
  if (X + DX - 64 > kField.Width) X = -64;
  if (Y + DY - 64 > kField.Height) Y = -64;
  if (Y + DY + 64 < 0) Y = kField.Height + 64;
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

  AddToScene(TGameMessage::Make(TGameMessage::ShipLost, X, Y, Image));

  MakeWreck(X, Y, Image);
  PlaySound(Sfx::Wreck);
}

}  // namespace game

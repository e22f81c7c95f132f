#include <cmath>
#include <cstdlib>
#include <string_view>

#include "game/angles.h"
#include "game/dtest.h"
#include "game/globals.h"
#include "game/rocket.h"

namespace game {

namespace {

using platform::TInputState;
namespace vk = platform::vk;

constexpr int KeyStop = 'S';
constexpr int KeyBoostForward = 'A';
constexpr int KeyBoostBackward = 'Z';

void Thrust(TRocket& ship) {
  if (4 * Gear > ship.Speed) {
    ship.Speed += 1;
    PlaySound(Sfx::Thrust);
  }
}

void Brake(TRocket& ship) {
  if (-4 * Gear < ship.Speed) {
    ship.Speed -= 1;
    PlaySound(Sfx::Turn);
  }
}

// The heading that faces bearing r. Bearings run counter-clockwise, headings
// clockwise, and heading h faces 10h + 1 degrees.
int GoalHeading(int r) {
  const int clockwise = ((360 - r) % 360 + 360) % 360;
  const int g = static_cast<int>(std::nearbyint((clockwise - 1) / 10.0));
  return (g % 36 + 36) % 36;
}

}  // namespace

void TForm1::KeyboardPilot() {
  TurnInput = 0;
  ThrustInput = 0;
  Input->Update();
  // Right wins over left, down over up.
  if (Input->State(TInputState::Left)) TurnInput = -1;
  if (Input->State(TInputState::Right)) TurnInput = 1;
  if (Input->State(TInputState::Up)) ThrustInput = -1;
  if (Input->State(TInputState::Down)) ThrustInput = 1;
  if (Scene->Ship != nullptr) ApplyKeys(*Scene->Ship);
}

void TForm1::ApplyKeys(TRocket& ship) {
  // The highest digit held wins.
  for (int digit = 1; digit <= 5; ++digit) {
    if (Input->Keys('0' + digit)) Gear = digit;
  }
  // A gamepad's shoulders step from wherever the gear is.
  if (Input->Keys(vk::GearDown) && Gear > 1) --Gear;
  if (Input->Keys(vk::GearUp) && Gear < 5) ++Gear;

  // Wrapping round between 0 and 35 makes no sound.
  if (TurnInput < 0) {
    if (ship.Frame > 0) {
      --ship.Frame;
      PlaySound(Sfx::Turn);
    } else {
      ship.Frame = MaxHeading;
    }
  }
  if (TurnInput > 0) {
    if (ship.Frame < MaxHeading) {
      ++ship.Frame;
      PlaySound(Sfx::Turn);
    } else {
      ship.Frame = 0;
    }
  }

  if (ThrustInput < 0) Thrust(ship);
  if (ThrustInput > 0) Brake(ship);

  // Each spends all the energy, so a later one in the same tick finds none.
  if (Input->Keys(KeyStop) && ship.Energy > 50) {
    ship.Speed = 0;
    ship.Energy = 0;
  }
  if (Input->Keys(KeyBoostForward) && ship.Energy > 50) {
    ship.Speed = 4 * Gear;
    ship.Energy = 0;
  }
  if (Input->Keys(KeyBoostBackward) && ship.Energy > 50) {
    ship.Speed = -4 * Gear;
    ship.Energy = 0;
  }

  if (Input->Keys(vk::Space) && (ship.Energy > 100 || SuperShotTicks > 0)) {
    ship.FireRequest = TRocket::FireMark;
  }
  // Flips on every tick the key is held.
  if (Input->Keys(vk::Backslash)) Invulnerable = !Invulnerable;
}

void TForm1::DemoPilot() {
  if (Scene->Ship == nullptr) return;
  TRocket& ship = *Scene->Ship;
  const int a = ship.X + ship.Width / 2;
  const int b = ship.Y + ship.Height / 2;

  // Measured to the rock's corner; of equally near rocks the first wins.
  const TTor* target = nullptr;
  long long best = 80'000'000;
  for (int i = 0; i < Scene->Objects.Count(); ++i) {
    const TTor& e = *Scene->Objects[i];
    if (!IsRock(e)) continue;
    const long long ex = e.X - a;
    const long long ey = e.Y - b;
    const long long d = ex * ex + ey * ey;
    if (d < best) {
      best = d;
      target = &e;
    }
  }

  if (target != nullptr) {
    const double distance = std::sqrt(static_cast<double>(best));
    const int r =
        AngleTo(a - (target->X + target->Width / 2), b - (target->Y + target->Height / 2));
    const int goal = GoalHeading(r);
    // Numeric order, no wrap-around: it may turn the long way round.
    if (ship.Frame != goal) ship.Frame += ship.Frame < goal ? 1 : -1;
    if (ship.Frame < 0) ship.Frame = 0;
    if (ship.Frame > MaxHeading) ship.Frame = MaxHeading;
    if (std::abs(ship.Frame - goal) <= 1) {
      DemoKeys.reset();
      DemoKeys.set(vk::Space);
      DemoKeys.set(distance > 100 ? vk::Up : vk::Down);
    }
  }
  ApplyDemoKeys(ship);
}

void TForm1::ApplyDemoKeys(TRocket& ship) {
  if (DemoKeys[vk::Up]) Thrust(ship);
  if (DemoKeys[vk::Down]) Brake(ship);
  // The super-shot does not lift the energy condition here.
  if (DemoKeys[vk::Space] && ship.Energy > 100) ship.FireRequest = TRocket::FireMark;
  DemoKeys.reset();
}

}  // namespace game

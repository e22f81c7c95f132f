#include "game/globals.h"

#include "platform/sound.h"

namespace game {

TForm1* Form1 = nullptr;
platform::TDXInput* Input = nullptr;
platform::TDXWaveList* Sounds = nullptr;

int FieldLeft = 0;
int FieldTop = 0;
int Score = 0;
int ShipHealth = 0;
int ShipMaxHealth = 0;
int AsteroidCount = 0;
bool FieldCleared = false;
bool LevelStarted = false;
bool BannerShowing = false;
bool ShipInPlay = false;
bool DemoMode = false;
int Gear = 1;
int TurnInput = 0;
int ThrustInput = 0;
std::bitset<256> DemoKeys;
int SuperShotTicks = 0;
int WeaponLevel = 0;
bool Invulnerable = false;

void ResetGlobals() {
  Form1 = nullptr;
  Input = nullptr;
  Sounds = nullptr;
  FieldLeft = FieldTop = 0;
  Score = ShipHealth = ShipMaxHealth = AsteroidCount = 0;
  FieldCleared = LevelStarted = BannerShowing = ShipInPlay = DemoMode = false;
  Gear = 1;
  TurnInput = ThrustInput = 0;
  DemoKeys.reset();
  SuperShotTicks = WeaponLevel = 0;
  Invulnerable = false;
}

void PlaySound(int item) {
  if (Sounds != nullptr) Sounds->Play(item);
}

}  // namespace game

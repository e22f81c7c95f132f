#pragma once

#include <bitset>

namespace platform {
class TDXInput;
class TDXWaveList;
}  // namespace platform

namespace game {

class TForm1;

// The game's globals: they live for the whole run and none is saved.
extern TForm1* Form1;
extern platform::TDXInput* Input;
extern platform::TDXWaveList* Sounds;

extern int FieldLeft;
extern int FieldTop;
extern int Score;
extern int ShipHealth;
extern int ShipMaxHealth;
extern int AsteroidCount;
extern bool FieldCleared;
extern bool LevelStarted;
extern bool BannerShowing;
extern bool ShipInPlay;
extern bool DemoMode;
extern int Gear;
constexpr int MaxHeading = 35;
extern int TurnInput;
extern int ThrustInput;
extern std::bitset<256> DemoKeys;
extern int SuperShotTicks;
extern int WeaponLevel;
extern bool Invulnerable;

// Back to the values the program starts with.
void ResetGlobals();

// Starts a sound bank item without waiting; silent while there is no bank.
void PlaySound(int item);

}  // namespace game

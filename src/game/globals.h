#pragma once

#include <bitset>

#include "assets/sfx.h"

namespace platform {
class TDXInput;
class TDXWaveList;
}  // namespace platform

namespace game {

class TForm1;
using assets::Sfx;

// The game's globals: they live for the whole run and none is saved. They
// sit in one struct so that a fresh game state is one assignment away;
// the names below are the ones the game's code uses.
struct TGlobals {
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
};

extern TGlobals Globals;

inline TForm1*& Form1 = Globals.Form1;
inline platform::TDXInput*& Input = Globals.Input;
inline platform::TDXWaveList*& Sounds = Globals.Sounds;
inline int& FieldLeft = Globals.FieldLeft;
inline int& FieldTop = Globals.FieldTop;
inline int& Score = Globals.Score;
inline int& ShipHealth = Globals.ShipHealth;
inline int& ShipMaxHealth = Globals.ShipMaxHealth;
inline int& AsteroidCount = Globals.AsteroidCount;
inline bool& FieldCleared = Globals.FieldCleared;
inline bool& LevelStarted = Globals.LevelStarted;
inline bool& BannerShowing = Globals.BannerShowing;
inline bool& ShipInPlay = Globals.ShipInPlay;
inline bool& DemoMode = Globals.DemoMode;
inline int& Gear = Globals.Gear;
constexpr int MaxHeading = 35;
inline int& TurnInput = Globals.TurnInput;
inline int& ThrustInput = Globals.ThrustInput;
inline std::bitset<256>& DemoKeys = Globals.DemoKeys;
inline int& SuperShotTicks = Globals.SuperShotTicks;
inline int& WeaponLevel = Globals.WeaponLevel;
inline bool& Invulnerable = Globals.Invulnerable;

// Back to the values the program starts with.
inline void ResetGlobals() { Globals = TGlobals{}; }

// Holds fresh globals for its lifetime and leaves fresh ones behind, so one
// test's game never leaks into the next.
class TGlobalsGuard {
 public:
  TGlobalsGuard() { ResetGlobals(); }
  ~TGlobalsGuard() { ResetGlobals(); }
  TGlobalsGuard(const TGlobalsGuard&) = delete;
  TGlobalsGuard& operator=(const TGlobalsGuard&) = delete;
};

// Starts a sound bank item without waiting; silent while there is no bank.
void PlaySound(assets::Sfx item);

}  // namespace game

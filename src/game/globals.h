#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

#include "assets/sfx.h"
#include "game/random.h"

namespace platform {
class TDXInput;
class TDXWaveList;
}  // namespace platform

namespace game {

class TForm1;
using assets::Sfx;

// Row r, column c: the angle r + c/10 degrees.
using TAngleTable = std::array<std::array<double, 10>, 360>;

// The game's globals: they live for the whole run and none is saved. They
// sit in one struct, the random generator and the angle tables with them,
// so that a fresh game state is one assignment away; the names below are
// the ones the game's code uses.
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
  TRandom Generator;  // reached through Rng()
  // Zero until FormCreate fills them.
  TAngleTable CosTable{};
  TAngleTable SinTable{};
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
inline TAngleTable& CosTable = Globals.CosTable;
inline TAngleTable& SinTable = Globals.SinTable;

// Back to the values the program starts with. With a run seed every reseed
// of the generator draws from the sequence that seed fixes, so the whole
// run replays exactly.
inline void ResetGlobals(std::optional<std::uint64_t> runSeed = std::nullopt) {
  Globals = TGlobals{};
  Globals.Generator.SetRunSeed(runSeed);
}

// Starts a sound bank item without waiting; silent while there is no bank.
void PlaySound(assets::Sfx item);

}  // namespace game

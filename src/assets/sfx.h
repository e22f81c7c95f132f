#pragma once

#include <array>

// The sound bank: its ten items by the index the game plays them with, the
// recordings' formats and the volumes the main window gives them.
namespace assets {

enum class Sfx : int {
  Shot,           // a volley
  Level,          // the level opening's chime
  Arc,            // a ship's birth begins
  ExplodeLarge,   // a large rock is hit
  ExplodeMedium,  // a medium fragment is hit
  ExplodeSmall,   // a small fragment is hit
  Thrust,         // speed up one step
  Turn,           // heading one step, or speed down one step
  Wreck,          // the ship breaks into its wreck
  Prize,          // a prize is collected, expires or is shot
};

struct SoundItem {
  Sfx id;
  const char* file;  // under sounds/
  int rate;          // samples per second, one channel
  int bits;          // 8 or 16
  double seconds;
  bool extendedFmt;  // an 18-byte "fmt " chunk with a zero extension size
  int volume;        // hundredths of a decibel below full, 0 = full
};

constexpr std::array<SoundItem, 10> kSounds = {{
    {Sfx::Shot, "0_shot.wav", 11025, 16, 1.10, false, 0},
    {Sfx::Level, "1_level.wav", 11025, 16, 3.02, false, 0},
    {Sfx::Arc, "2_arc.wav", 11025, 16, 2.46, false, 0},
    {Sfx::ExplodeLarge, "3_explode_large.wav", 11025, 8, 3.16, true, 0},
    {Sfx::ExplodeMedium, "4_explode_medium.wav", 11025, 8, 1.00, false, 0},
    {Sfx::ExplodeSmall, "5_explode_small.wav", 11025, 8, 0.76, false, 0},
    {Sfx::Thrust, "6_thrust.wav", 11025, 8, 1.35, false, -1200},
    {Sfx::Turn, "7_turn.wav", 22050, 8, 0.89, false, -2000},
    {Sfx::Wreck, "8_wreck.wav", 22050, 16, 1.92, false, 0},
    {Sfx::Prize, "9_prize.wav", 11025, 8, 0.87, false, 0},
}};

constexpr int Index(Sfx s) { return static_cast<int>(s); }
constexpr const SoundItem& Sound(Sfx s) { return kSounds[static_cast<std::size_t>(Index(s))]; }

// The table is indexed by id.
static_assert([] {
  for (std::size_t i = 0; i < kSounds.size(); ++i)
    if (Index(kSounds[i].id) != static_cast<int>(i)) return false;
  return true;
}());

}  // namespace assets

#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace game {

// The program's one random generator: a 32-bit linear congruential
// generator, reseeded from the clock at the moments the game's rules name.
// With a fixed run seed every reseed draws from a sequence fixed by that
// seed instead, so a whole run replays exactly.
class TRandom {
 public:
  // Uniform integer in 0..n-1 (0 when n <= 0).
  int Next(int n);
  void Reseed();
  void SetRunSeed(std::optional<std::uint64_t> seed);

 private:
  std::uint32_t seed_ = 0;
  std::optional<std::uint64_t> runSeed_;
};

// Sees the value of every reseed and gives the one to use: a recording keeps
// each value, a replay hands back the recorded ones. Empty: none. It belongs
// to the run, not to the game's state, so a reset of the globals keeps it.
using ReseedHook = std::function<std::uint32_t(std::uint32_t seed)>;

// Holds `hook` as the one reseed hook for as long as it lives.
class TReseedHook {
 public:
  explicit TReseedHook(ReseedHook hook);
  ~TReseedHook();
  TReseedHook(const TReseedHook&) = delete;
  TReseedHook& operator=(const TReseedHook&) = delete;
};

// The generator of the game's globals (globals.h).
TRandom& Rng();
inline int Random(int n) { return Rng().Next(n); }
inline void Randomize() { Rng().Reseed(); }

}  // namespace game

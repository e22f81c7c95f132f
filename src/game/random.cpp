/*
 * Runs the game's generator. Next steps a 32-bit linear congruential state and maps it to 0..n-1
 * by a 64-bit multiply that keeps the high half. Reseed draws a new state from SplitMix64, fed by
 * the run seed or by the clocks, and then lets an installed hook replace it.
 */
#include "game/random.h"

#include <chrono>
#include <utility>

#include "game/globals.h"

namespace game {
namespace {

std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

ReseedHook& Hook() {
  static ReseedHook hook;
  return hook;
}

}  // namespace

int TRandom::Next(int n) {
  // The state advances even when n <= 0, so such a call still uses up a draw.
  seed_ = seed_ * 134775813u + 1u;
  if (n <= 0) return 0;
  return static_cast<int>((static_cast<std::uint64_t>(seed_) * static_cast<std::uint32_t>(n)) >>
                          32);
}

void TRandom::Reseed() {
  if (runSeed_) {
    seed_ = static_cast<std::uint32_t>(SplitMix64(*runSeed_));
  } else {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto wall = std::chrono::system_clock::now().time_since_epoch();
    std::uint64_t mix =
        static_cast<std::uint64_t>(now.count()) ^ (static_cast<std::uint64_t>(wall.count()) << 1);
    seed_ = static_cast<std::uint32_t>(SplitMix64(mix));
  }
  if (Hook()) seed_ = Hook()(seed_);
}

void TRandom::SetRunSeed(std::optional<std::uint64_t> seed) {
  runSeed_ = seed;
  // Until the next Reseed, draws start again from state zero.
  seed_ = 0;
}

TReseedHook::TReseedHook(ReseedHook hook) { Hook() = std::move(hook); }

TReseedHook::~TReseedHook() { Hook() = {}; }

TRandom& Rng() { return Globals.Generator; }

}  // namespace game

// --verify of a long game: 60 000 ticks (about 35 minutes of play) with an
// invulnerable ship that turns, thrusts and fires throughout, played again
// from its replay as fast as the machine goes.
#include <benchmark/benchmark.h>

#include "main/headless_run.h"
#include "main/key_script.h"
#include "main/replay.h"
#include "platform/key_codes.h"

namespace {

constexpr long long kTicks = 60'000;

app::KeyScript Pilot() {
  app::KeyScript keys;
  keys.Add(5, {' ', true});
  for (long long t = 100; t < kTicks; t += 97) {
    keys.Add(t, {platform::vk::Left, true});
    keys.Add(t + 7, {platform::vk::Left, false});
  }
  for (long long t = 150; t < kTicks; t += 400) {
    keys.Add(t, {platform::vk::Up, true});
    keys.Add(t + 20, {platform::vk::Up, false});
  }
  return keys;
}

void BM_VerifyLongGame(benchmark::State& state) {
  const app::Replay replay = app::RecordReplay(Pilot(), kTicks, true, 1);
  for (auto _ : state) {
    const app::ReplayRun run = app::PlayReplay(replay);
    if (!run.divergence.empty() || !(run.result == replay.claim))
      state.SkipWithError("the replay did not verify");
    benchmark::DoNotOptimize(run);
  }
  state.counters["ticks"] = static_cast<double>(replay.claim.ticks);
  state.counters["level"] = replay.claim.level;
  state.counters["score"] = replay.claim.score;
}
BENCHMARK(BM_VerifyLongGame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

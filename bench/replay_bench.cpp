// Replays: --verify of a long game, 60 000 ticks (about 35 minutes of play)
// with an invulnerable ship that turns, thrusts and fires throughout,
// played again from its replay as fast as the machine goes; and what
// recording a game adds to each beat of the window's timer.
#include <benchmark/benchmark.h>

#include <optional>
#include <string_view>

#include "game/dtest.h"
#include "game/globals.h"
#include "platform/headless/headless_backend.h"
#include "platform/key_codes.h"
#include "replay/key_script.h"
#include "replay/playback.h"
#include "replay/replay.h"
#include "replay/replay_recorder.h"
#include "support/globals_guard.h"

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

namespace {

// Takes a game's lines and keeps nothing, as a file written once a second
// costs next to nothing beside them.
class CountingSink : public app::TReplaySink {
 public:
  bool Open() override { return true; }
  void Write(std::string_view lines) override { bytes += lines.size(); }
  void Finish(const app::Replay::Result&, bool) override {}
  void Discard() override {}
  std::size_t bytes = 0;
};

// What recording adds to a beat of the window's timer: the same 6000 beats
// of a game flown with the keys (keys read, reseeds, lines written), on
// the headless backend, with the recorder between window and backend (1)
// and without (0).
void BM_WindowBeats(benchmark::State& state) {
  const bool recording = state.range(0) != 0;
  constexpr int kBeats = 6000;
  const app::KeyScript keys = Pilot();
  for (auto _ : state) {
    state.PauseTiming();
    {
      testing_support::TGlobalsGuard globals(1);
      platform::HeadlessBackend backend;
      CountingSink sink;
      std::optional<app::TReplayRecorder> recorder;
      if (recording) recorder.emplace(backend, sink);
      platform::Backend& window = recording ? static_cast<platform::Backend&>(*recorder) : backend;
      game::TForm1 form(window, nullptr);
      game::Invulnerable = true;
      state.ResumeTiming();
      for (long long tick = 1; tick <= kBeats; ++tick) {
        for (const app::KeyEvent& k : keys.At(tick)) {
          if (k.down) {
            backend.PressKey(k.code);
          } else {
            backend.ReleaseKey(k.code);
          }
        }
        form.Timer1.OnTimer();
      }
      state.PauseTiming();
      if (recorder) recorder->EndGame();
    }
    state.ResumeTiming();
  }
  state.counters["beats/s"] = benchmark::Counter(static_cast<double>(kBeats) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WindowBeats)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

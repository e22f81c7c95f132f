// Cost of composing one frame, beside the plain 800 x 600 copy that every
// frame pays for the backdrop.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "game/dtest.h"
#include "game/entities.h"
#include "game/random.h"
#include "platform/headless/headless_backend.h"

namespace {

struct Game {
  Game() {
    game::ResetGlobals();
    game::Rng().SetRunSeed(1);
    form = std::make_unique<game::TForm1>(backend, nullptr);
  }
  ~Game() { game::ResetGlobals(); }
  platform::HeadlessBackend backend;
  std::unique_ptr<game::TForm1> form;
};

void BM_PlainFrameCopy(benchmark::State& state) {
  std::vector<std::uint32_t> from(800 * 600, 0x123456);
  std::vector<std::uint32_t> to(800 * 600);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainFrameCopy);

void BM_RenderWithRocks(benchmark::State& state) {
  Game g;
  game::TAnimate& scene = *g.form->Scene;
  for (int i = 0; i < state.range(0); ++i) {
    const int y = game::Random(536);
    const double dx = game::Random(800) / 100.0 - 4;
    const double dy = game::Random(700) / 100.0 - 3.5;
    auto rock = std::make_unique<game::TTor>();
    rock->Setup(game::Random(36), game::Random(736), y, dx, dy, &g.form->Image1, nullptr);
    rock->CreateBuffer();
    scene.Add(std::move(rock));
  }
  for (auto _ : state) scene.Render();
  state.counters["entities"] = scene.Objects.Count();
}
BENCHMARK(BM_RenderWithRocks)->Arg(300);

}  // namespace

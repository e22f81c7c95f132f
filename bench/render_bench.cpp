// Cost of composing one frame, beside the plain 800 x 600 copy that every
// frame pays for the backdrop.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_game.h"

namespace {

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

// Every large-rock cell drawn once at a spread of places, some cut by the
// field's edges: through a scratch bitmap and a key test per pixel (the way
// every sprite went before), and as prepared opaque runs.
template <bool Spans>
void SpriteCells(benchmark::State& state) {
  bench::Game g;
  const game::TImage& atlas = *g.Atlas();
  platform::TBitmap field(800, 600);
  platform::TCanvas canvas(field);
  platform::TBitmap scratch;
  scratch.Transparent = true;
  const assets::Strip& strip = assets::kLargeRock;
  for (auto _ : state) {
    for (int n = 0; n < strip.frames; ++n) {
      const platform::TRect src = strip.cell(n);
      const int x = (n * 97) % 840 - 20;
      const int y = (n * 61) % 640 - 20;
      if constexpr (Spans) {
        canvas.DrawSprite(x, y, atlas.Sprites.Cell(atlas.Bitmap, src));
      } else {
        scratch.SetSize(src.Width(), src.Height());
        platform::TCanvas(scratch).CopyRect({0, 0, src.Width(), src.Height()}, atlas.Bitmap, src);
        canvas.Draw(x, y, scratch);
      }
    }
    benchmark::DoNotOptimize(field.Data());
  }
  state.counters["sprites"] = strip.frames;
}
void BM_SpritesThroughScratchBitmap(benchmark::State& state) { SpriteCells<false>(state); }
void BM_SpritesAsSpans(benchmark::State& state) { SpriteCells<true>(state); }
BENCHMARK(BM_SpritesThroughScratchBitmap);
BENCHMARK(BM_SpritesAsSpans);

void BM_RenderWithRocks(benchmark::State& state) {
  bench::Game g;
  g.Empty();
  for (int i = 0; i < state.range(0); ++i) {
    const double dx = game::Random(800) / 100.0 - 4;
    const double dy = game::Random(700) / 100.0 - 3.5;
    g.Spawn<game::TTor>(game::Random(36), dx, dy);
  }
  for (auto _ : state) g.Scene().Render();
  state.counters["entities"] = g.Scene().Objects.Count();
}
BENCHMARK(BM_RenderWithRocks)->Arg(300);

// The heaviest field the game reaches: level 20's twenty large rocks split
// all the way (60 medium, 240 small), prizes from the splits, a ship with
// all three guns and free volleys firing, its shots in flight, the panel.
void BM_HeaviestFieldTick(benchmark::State& state) {
  bench::Game g;
  auto build = [&g] {
    g.Empty();
    game::Rng().SetRunSeed(2);
    game::Randomize();
    auto speed = [] { return game::Random(800) / 100.0 - 4; };
    for (int i = 0; i < 20; ++i) g.Spawn<game::TTor>(game::Random(36), speed(), speed());
    for (int i = 0; i < 60; ++i) g.Spawn<game::TOscoloc1>(game::Random(36), speed(), speed());
    for (int i = 0; i < 240; ++i) g.Spawn<game::TOscoloc2>(game::Random(24), speed(), speed());
    for (int i = 0; i < 37; ++i) g.Spawn<game::TPrizeLife>(0, speed(), speed());
    auto panel = std::make_unique<game::TSystemPanel>();
    panel->Setup(10, 200, 400, 0, 0, nullptr, nullptr);
    panel->Animate = &g.Scene();
    g.Scene().Add(std::move(panel));
    for (int i = 0; i < 27; ++i) {
      auto shot = std::make_unique<game::TRoute>();
      shot->Setup(0, 20 + game::Random(760), 20 + game::Random(560), 24, 7, nullptr, nullptr);
      g.Scene().Add(std::move(shot));
    }
    auto ship = std::make_unique<game::TRocket>();
    ship->Setup(27, 348, 198, 0, 0, g.Atlas(), nullptr);
    ship->CreateBuffer();
    ship->SetScene(&g.Scene());
    ship->FireRequest = 55;
    ship->FireDelay = 2;
    g.Scene().SetShip(std::move(ship));
    g.Scene().Level = 20;
    game::WeaponLevel = 2;
    game::SuperShotTicks = 500;
    game::Invulnerable = true;
  };
  for (auto _ : state) {
    state.PauseTiming();
    build();
    state.ResumeTiming();
    g.form->DXTimer1Timer();
  }
  state.counters["entities"] = g.Scene().Objects.Count();
}
BENCHMARK(BM_HeaviestFieldTick);

}  // namespace

// Start-up: decoding the pictures carried in the executable, and making the
// whole main window (pictures, sound bank, menu, scene).
#include <benchmark/benchmark.h>

#include "assets/embedded.h"
#include "bench_game.h"
#include "platform/picture.h"

namespace {

void BM_DecodeEmbeddedPictures(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* name : {"atlas.bmp", "birth.bmp", "backdrop.bmp"}) {
      platform::TBitmap b = platform::DecodeBmp8Bitmap(assets::EmbeddedAsset(name));
      benchmark::DoNotOptimize(b.Data());
    }
  }
}
BENCHMARK(BM_DecodeEmbeddedPictures)->Unit(benchmark::kMillisecond);

void BM_CreateMainWindow(benchmark::State& state) {
  for (auto _ : state) {
    bench::Game g;
    benchmark::DoNotOptimize(g.form.get());
  }
}
BENCHMARK(BM_CreateMainWindow)->Unit(benchmark::kMillisecond);

}  // namespace

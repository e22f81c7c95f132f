// Dialog text: a line measured as the name box measures it on every paint,
// for a name the embedded font covers and for one in several scripts; and
// the first character the embedded font lacks, which loads the system's
// font configuration and opens a stand-in font.
#include <benchmark/benchmark.h>

#include "platform/text/text_service.h"

namespace {

const platform::TFontSpec kGridFont{13, true, false};

void BM_TextExtent(benchmark::State& state, const char* line) {
  platform::text::TextService text;
  text.Extent(line, kGridFont);  // fonts opened and stand-ins found before timing
  for (auto _ : state) benchmark::DoNotOptimize(text.Extent(line, kGridFont));
}
BENCHMARK_CAPTURE(BM_TextExtent, ascii, "Best Players");
BENCHMARK_CAPTURE(BM_TextExtent, latin, "Zoë Müller");
BENCHMARK_CAPTURE(BM_TextExtent, mixed_scripts, "Dan \u05D3\u05E0\u05D9 12 \u5F20\u4F1F");

void BM_FirstStandIn(benchmark::State& state) {
  platform::TBitmap target(200, 20);
  for (auto _ : state) {
    platform::text::TextService text;
    text.Draw(target, 0, 0, "\u5F20", kGridFont, 0xFFFF00);
  }
}
BENCHMARK(BM_FirstStandIn)->Unit(benchmark::kMillisecond);

}  // namespace

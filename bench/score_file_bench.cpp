// The Best Players table read from a score file of many names and ranked:
// the dialog's whole fill, as opening it from the menu does; and the dialog
// filled and painted once for a file holding one very long name.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/headless/headless_backend.h"
#include "results/fdresult.h"

namespace {

void BM_FillTableFromFile(benchmark::State& state) {
  std::string folder =
      (std::filesystem::temp_directory_path() / "vantor_score_bench_XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) std::abort();
  const std::string path = folder + "/Vantor.sav";
  {
    // Names in both letter cases and beyond ASCII, scores in no order.
    std::ofstream out(path, std::ios::binary);
    out << "[USES]\n";
    for (int i = 0; i < state.range(0); ++i)
      out << (i % 2 != 0 ? "Pilot Zoë " : "PILOT ZOË ") << i << '=' << (i * 7919) % 100003 << '\n';
  }
  for (auto _ : state) {
    results::TfdResult table(nullptr, path);
    table.Ranking = std::make_unique<results::TSizeList>();
    table.FillTable();
    benchmark::DoNotOptimize(table.QualifyingRow);
  }
  state.counters["names"] = static_cast<double>(state.range(0));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FillTableFromFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OpenTableWithALongName(benchmark::State& state) {
  std::string folder =
      (std::filesystem::temp_directory_path() / "vantor_score_bench_XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) std::abort();
  const std::string path = folder + "/Vantor.sav";
  {
    std::ofstream out(path, std::ios::binary);
    out << "[USES]\nAnn=50\n"
        << std::string(static_cast<std::size_t>(state.range(0)), 'W') << "=100\n";
  }
  platform::HeadlessBackend backend;
  platform::TBitmap client;
  for (auto _ : state) {
    results::TfdResult table(&backend, path);
    table.Ranking = std::make_unique<results::TSizeList>();
    table.FillTable();
    table.Paint(client);
    benchmark::DoNotOptimize(client.Pixel(30, 75));
  }
  state.counters["letters"] = static_cast<double>(state.range(0));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenTableWithALongName)
    ->Arg(1000)
    ->Arg(1000000)
    ->Arg(12000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

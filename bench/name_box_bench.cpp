// A click in the name box: the caret is placed where the pointer is, on
// a name as long as the box can hold and on a very long one (a name
// picked from the list is not cut, and a paste once was not).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/widgets/combo_box.h"

namespace {

void BM_NameBoxClick(benchmark::State& state) {
  platform::HeadlessBackend backend;
  platform::widgets::TComboBox box;
  box.Bounds = {22, 23, 22 + 215, 23 + 21};
  std::string name;
  while (name.size() < static_cast<std::size_t>(state.range(0))) name += "Zoë Müller ";
  box.SetText(name);
  const int middle = (box.TextRect().Left + box.TextRect().Right) / 2;
  for (auto _ : state) {
    box.MouseDown(middle, 30, false, {}, backend);
    box.MouseUp();
    benchmark::DoNotOptimize(box.SelStart());
  }
}
BENCHMARK(BM_NameBoxClick)->Arg(32)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

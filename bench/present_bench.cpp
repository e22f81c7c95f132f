// Showing one composed 800 x 600 field in a screen-sized window, on SDL's
// software renderer: the path each frame took before (texture upload,
// border, copy, whole-window present) against the field copied once into
// the window's pixels and only its rectangle presented. SDL_VIDEODRIVER
// picks the video driver; dummy when unset.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>

#include "bench_game.h"
#include "platform/bitmap.h"
#include "platform/field_view.h"
#include "platform/sdl/frame_window.h"

namespace {

struct Video {
  Video() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
  }
  ~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

platform::TBitmap Field() {
  platform::TBitmap b(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) b.SetPixel(x, y, platform::RGB(x, y, x ^ y));
  return b;
}

void BM_PresentWholeWindow(benchmark::State& state) {
  Video video;
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  platform::sdl::FrameWindow window("bench", {0, 0, w, h}, SDL_WINDOW_BORDERLESS);
  const platform::TBitmap field = Field();
  for (auto _ : state) {
    window.Upload(field);
    window.DrawPicture(w / 2 - 400, h / 2 - 300);
    window.Present();
  }
}
BENCHMARK(BM_PresentWholeWindow)->Args({1024, 768})->Args({2560, 1440});

// The field through the view the game would pick at this screen size
// (range 2: the scale, 0 for the default), all of it each frame.
void BM_PresentFieldOnly(benchmark::State& state) {
  Video video;
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  platform::TDisplayMode mode;
  mode.Scale = static_cast<int>(state.range(2));
  const platform::TFieldView view = platform::FullScreenView({w, h}, mode);
  const int x = view.Logical.Width / 2 - 400;
  const int y = view.Logical.Height / 2 - 300;
  platform::sdl::FrameWindow window("bench", {0, 0, w, h}, SDL_WINDOW_BORDERLESS);
  const platform::TBitmap field = Field();
  if (!window.Place(field, x, y, view, nullptr)) {
    state.SkipWithError("this renderer does not draw into the window's pixels");
    return;
  }
  for (auto _ : state) {
    window.Place(field, x, y, view, nullptr);
    window.PresentPlaced();
  }
}
BENCHMARK(BM_PresentFieldOnly)->Args({1024, 768, 0})->Args({2560, 1440, 1})->Args({2560, 1440, 0});

// A whole demo tick as the window gets it, at the scale the game picks for
// the screen: compose and show. range 2 = 1 restores only what was drawn
// and shows only what of it differs, as the game does; 2 shows all that
// was drawn, without the compare with what is on the screen; 0 restores
// the whole backdrop and shows the whole field each tick, as before. The
// same 3000 ticks of one seeded demo each way.
void BM_DemoTickShown(benchmark::State& state) {
  Video video;
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  const bool partly = state.range(2) != 0;
  const bool compared = state.range(2) == 1;
  const platform::TFieldView view = platform::FullScreenView({w, h}, {});
  const int x = view.Logical.Width / 2 - 400;
  const int y = view.Logical.Height / 2 - 300;
  platform::sdl::FrameWindow window("bench", {0, 0, w, h}, SDL_WINDOW_BORDERLESS);
  bench::Game g;
  g.form->Demo1Click();
  game::TAnimate& scene = g.Scene();
  platform::TShownFrame shown;
  std::size_t rects = 0;
  for (auto _ : state) {
    if (!partly) scene.BackBuffer.Damage().MarkAll();
    g.form->DXTimer1Timer();
    const platform::TDamage& differing =
        compared ? shown.Update(scene.BackBuffer, &scene.Changed) : scene.Changed;
    window.Place(scene.BackBuffer, x, y, view, partly ? &differing.Rects() : nullptr);
    window.PresentPlaced();
    rects += partly ? differing.Rects().size() : 1;
  }
  state.counters["rects"] =
      benchmark::Counter(static_cast<double>(rects), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DemoTickShown)
    ->Args({1024, 768, 0})
    ->Args({1024, 768, 1})
    ->Args({1024, 768, 2})
    ->Args({2560, 1440, 0})
    ->Args({2560, 1440, 1})
    ->Args({2560, 1440, 2})
    ->Args({3840, 2160, 1})
    ->Args({3840, 2160, 2})
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

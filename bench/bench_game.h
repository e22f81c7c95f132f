#pragma once

#include <memory>

#include "game/dtest.h"
#include "game/entities.h"
#include "game/random.h"
#include "platform/headless/headless_backend.h"
#include "support/globals_guard.h"

namespace bench {

// The real main window on the headless backend, with a fixed seed.
struct Game {
  Game() : form(std::make_unique<game::TForm1>(backend, nullptr)) {}
  game::TAnimate& Scene() { return *form->Scene; }
  const game::TImage* Atlas() { return &form->Image1; }

  // Takes everything off the field.
  void Empty() {
    while (Scene().Objects.Count() > 0) (void)Scene().Objects.Extract(0);
    Scene().Ship = nullptr;
  }

  template <typename T>
  T& Spawn(int frame, double dx, double dy) {
    auto e = std::make_unique<T>();
    const int y = game::Random(560);
    const int x = game::Random(760);
    e->Setup(frame, x, y, dx, dy, Atlas(), nullptr);
    e->CreateBuffer();
    T& ref = *e;
    Scene().Add(std::move(e));
    return ref;
  }

  testing_support::TGlobalsGuard globals{1};  // first in, last out: outlives the window
  platform::HeadlessBackend backend;
  std::unique_ptr<game::TForm1> form;
};

}  // namespace bench

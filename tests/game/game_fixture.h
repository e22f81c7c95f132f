#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "game/dtest.h"
#include "game/entities.h"
#include "game/globals.h"
#include "game/random.h"
#include "platform/headless/headless_backend.h"
#include "support/globals_guard.h"

namespace gametest {

// An atlas whose every pixel names its own position, so a pixel of the
// composed frame tells which atlas pixel was drawn there.
inline platform::TBitmap EncodedAtlas() {
  platform::TBitmap b(384, 1440);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, 0x800000u | (x << 11) | y);
  return b;
}

// The atlas position a pixel of EncodedAtlas came from, or (-1, -1).
inline platform::TPoint Decode(platform::TColor c) {
  if ((c & 0xFF800000u) != 0x800000u) return {-1, -1};
  return {static_cast<int>((c >> 11) & 0x1FF), static_cast<int>(c & 0x7FF)};
}

// Records which dialogs the main window opened, and with what score.
struct FakeDialogs : game::TDialogs {
  std::vector<int> bestPlayers;
  int aboutBoxes = 0;
  // Runs while the table is open, to see what the window did before it.
  std::function<void()> onBestPlayers;
  void ShowBestPlayers(int score) override {
    bestPlayers.push_back(score);
    if (onBestPlayers) onBestPlayers();
  }
  void ShowAboutBox() override { ++aboutBoxes; }
};

// The real main window on the headless backend, with a fixed random seed.
class GameTest : public ::testing::Test {
 protected:
  GameTest() : form(std::make_unique<game::TForm1>(backend, &dialogs)) {
    backend.Recorder().TakePlays();
  }

  game::TAnimate& Scene() { return *form->Scene; }
  game::TList& Objects() { return form->Scene->Objects; }
  const game::TImage* Atlas() { return &form->Image1; }

  // Takes every entity off the field without stepping it, and clears the
  // flags the opening had set.
  void EmptyField() {
    while (Objects().Count() > 0) (void)Objects().Extract(0);
    Scene().Ship = nullptr;
    game::BannerShowing = false;
    game::ShipInPlay = false;
  }

  template <typename T>
  T& Add(std::unique_ptr<T> entity) {
    T& ref = *entity;
    Scene().Add(std::move(entity));
    return ref;
  }

  // A large rock at (x, y) with the given velocity, as the level makes them.
  game::TTor& AddRock(int x, int y, double dx, double dy, int frame = 0) {
    auto rock = std::make_unique<game::TTor>();
    rock->Setup(frame, x, y, dx, dy, Atlas(), nullptr);
    rock->CreateBuffer();
    return Add(std::move(rock));
  }

  // A ship handed to the scene as the birth hands it over.
  game::TRocket& AddShip(int x, int y, int heading) {
    auto ship = std::make_unique<game::TRocket>();
    ship->Setup(heading, x, y, 0, 0, Atlas(), nullptr);
    ship->CreateBuffer();
    ship->SetScene(&Scene());
    game::TRocket& ref = *ship;
    Scene().SetShip(std::move(ship));
    return ref;
  }

  // An entity of class T standing still at (x, y).
  template <typename T>
  T& AddAt(int x, int y) {
    auto e = std::make_unique<T>();
    e->Setup(0, x, y, 0, 0, Atlas(), nullptr);
    e->CreateBuffer();
    return Add(std::move(e));
  }

  void Render() { Scene().Render(); }
  void Tick() { form->DXTimer1Timer(); }
  std::vector<int> Sounds() { return backend.Recorder().TakePlays(); }
  const platform::TBitmap& Frame() { return Scene().BackBuffer; }

  testing_support::TGlobalsGuard globals{12345};  // first in, last out: outlives the window
  platform::HeadlessBackend backend;
  FakeDialogs dialogs;
  std::unique_ptr<game::TForm1> form;
};

}  // namespace gametest

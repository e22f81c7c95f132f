#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/dtest.h"
#include "game/entities.h"
#include "game/globals.h"
#include "game/random.h"
#include "platform/headless/headless_backend.h"

namespace gametest {

// Records which dialogs the main window opened, and with what score.
struct FakeDialogs : game::TDialogs {
  std::vector<int> bestPlayers;
  int aboutBoxes = 0;
  void ShowBestPlayers(int score) override { bestPlayers.push_back(score); }
  void ShowAboutBox() override { ++aboutBoxes; }
};

// The real main window on the headless backend, with a fixed random seed.
class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    game::ResetGlobals();
    game::Rng().SetRunSeed(12345);
    form = std::make_unique<game::TForm1>(backend, &dialogs);
    backend.Recorder().TakePlays();
  }
  ~GameTest() override {
    form.reset();
    game::ResetGlobals();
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

  void Render() { Scene().Render(); }
  void Tick() { form->DXTimer1Timer(); }
  std::vector<int> Sounds() { return backend.Recorder().TakePlays(); }
  const platform::TBitmap& Frame() { return Scene().BackBuffer; }

  platform::HeadlessBackend backend;
  FakeDialogs dialogs;
  std::unique_ptr<game::TForm1> form;
};

}  // namespace gametest

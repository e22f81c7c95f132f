#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "game_fixture.h"
#include "platform/input.h"

namespace {

using gametest::GameTest;
using platform::TCursor;

class FormTest : public GameTest {
 protected:
  bool Running() {
    const bool running = form->Timer1.Enabled;
    EXPECT_EQ(form->Games1->Visible, !running);
    EXPECT_EQ(form->About1->Visible, !running);
    EXPECT_EQ(backend.Cursor(), running ? TCursor::None : TCursor::Arrow);
    return running;
  }
};

TEST_F(FormTest, StartsRunningWithTheMenuBuilt) {
  EXPECT_TRUE(Running());
  const std::vector<std::pair<platform::TMenuItem*, std::string>> captions = {
      {form->Games1, "Game"},
      {form->N1, "Continue"},
      {form->NewGame1, "New Game"},
      {form->N4, "Best Players"},
      {form->N5, "-"},
      {form->OptionSound, "Sound"},
      {form->N2, "-"},
      {form->exit1, "Exit"},
      {form->About1, "&?"},
      {form->GamesAbout1, "About ... "}};
  for (const auto& [item, caption] : captions) EXPECT_EQ(item->Caption, caption);
  EXPECT_EQ(form->About1->DisplayCaption(), "?");
  EXPECT_EQ(form->Games1->Items().size(), 7u);
  EXPECT_TRUE(form->OptionSound->Checked);
  EXPECT_TRUE(form->OptionSound->Enabled);
  EXPECT_EQ(form->DXWaveList1.Volume(7), -2000);
  EXPECT_EQ(form->DXWaveList1.Volume(6), -1200);
  EXPECT_EQ(game::FieldLeft, 0);
  EXPECT_EQ(game::FieldTop, 0);
}

TEST_F(FormTest, EscTogglesPauseAndOtherKeysDoNothing) {
  backend.PressKey('A');
  EXPECT_TRUE(Running());
  backend.PressKey(platform::vk::Escape);
  EXPECT_FALSE(Running());
  backend.PressKey(platform::vk::Space);
  EXPECT_FALSE(Running());
  backend.PressKey(platform::vk::Escape);
  EXPECT_TRUE(Running());
  backend.PressKey(platform::vk::Escape);
  form->N1->Click();  // "Continue"
  EXPECT_TRUE(Running());
}

TEST_F(FormTest, F2SwitchesTheDemoWhilePlayingOnly) {
  game::Gear = 3;
  game::Score = 40;
  backend.PressKey(platform::vk::F2);
  EXPECT_TRUE(game::DemoMode);
  EXPECT_EQ(game::Gear, 1);
  EXPECT_EQ(game::Score, 0) << "a new game";
  EXPECT_TRUE(Running());

  // Paused, the window reacts to Esc only.
  backend.PressKey(platform::vk::Escape);
  backend.PressKey(platform::vk::F2);
  EXPECT_TRUE(game::DemoMode);
  EXPECT_FALSE(Running());

  backend.PressKey(platform::vk::Escape);
  backend.PressKey(platform::vk::F2);
  EXPECT_FALSE(game::DemoMode);
  EXPECT_TRUE(Running());
}

// Esc and F2 are switches: a held key flips one of them once, and its
// auto-repeat flips nothing until the key goes up and down again.
TEST_F(FormTest, AHeldKeyFlipsItsSwitchOnce) {
  using platform::vk::Escape;
  using platform::vk::F2;
  auto hold = [&](int key) {
    backend.PressKey(key);
    for (int i = 0; i < 3; ++i) backend.RepeatKey(key);
  };

  hold(Escape);
  EXPECT_FALSE(Running());
  backend.ReleaseKey(Escape);
  backend.RepeatKey(Escape);  // a key let go does not repeat
  EXPECT_FALSE(Running());
  hold(Escape);
  EXPECT_TRUE(Running());
  backend.ReleaseKey(Escape);

  hold(F2);
  EXPECT_TRUE(game::DemoMode);
  backend.ReleaseKey(F2);
  hold(F2);
  EXPECT_FALSE(game::DemoMode);
  EXPECT_TRUE(Running());
}

TEST_F(FormTest, OnlyKeysDownAfterResumingSteerTheShip) {
  using platform::vk::Escape;
  using platform::vk::Left;
  using platform::vk::Right;
  EmptyField();
  game::TRocket& ship = AddShip(300, 300, 10);
  auto tap = [&](int key) {
    backend.PressKey(key);
    backend.ReleaseKey(key);
  };

  // A tap while paused, resumed with Esc or with "Continue": no turn.
  tap(Escape);
  tap(Left);
  tap(Escape);
  form->KeyboardPilot();
  EXPECT_EQ(ship.Frame, 10);
  ship.Frame = 10;
  tap(Left);  // just before pausing
  tap(Escape);
  tap(Left);
  form->N1->Click();
  form->KeyboardPilot();
  EXPECT_EQ(ship.Frame, 10);

  // A tap after resuming, before the first tick, counts.
  ship.Frame = 10;
  tap(Escape);
  tap(Escape);
  tap(Right);
  form->KeyboardPilot();
  EXPECT_EQ(ship.Frame, 11);

  // A key held through the pause keeps turning.
  ship.Frame = 10;
  backend.PressKey(Left);
  tap(Escape);
  tap(Escape);
  form->KeyboardPilot();
  form->KeyboardPilot();
  EXPECT_EQ(ship.Frame, 8);
}

TEST_F(FormTest, MenuCommands) {
  // "Best Players" shows the table with 0 and resumes.
  backend.PressKey(platform::vk::Escape);
  form->N4->Click();
  EXPECT_EQ(dialogs.bestPlayers, std::vector<int>{0});
  EXPECT_TRUE(Running());

  // "New Game" with score 0: no dialog, a fresh opening.
  backend.PressKey(platform::vk::Escape);
  for (int i = 0; i < 10; ++i) Tick();
  form->NewGame1->Click();
  EXPECT_EQ(dialogs.bestPlayers.size(), 1u);
  EXPECT_TRUE(Running());
  EXPECT_EQ(Objects()[0]->ClassName(), "TTitle");

  // With a score it offers the score first.
  game::Score = 120;
  form->NewGame1->Click();
  EXPECT_EQ(dialogs.bestPlayers.back(), 120);
  EXPECT_EQ(game::Score, 0);

  form->GamesAbout1->Click();
  EXPECT_EQ(dialogs.aboutBoxes, 1);
}

TEST(FormCloseTest, ClosingOffersANonZeroScoreThenEnds) {
  // "Exit", and the system's close (its button, or Alt+F4).
  for (const bool fromMenu : {true, false}) {
    for (const int score : {0, 75}) {
      testing_support::TGlobalsGuard globals;
      platform::HeadlessBackend backend;
      gametest::FakeDialogs dialogs;
      game::TForm1 form(backend, &dialogs);
      game::Score = score;
      dialogs.onBestPlayers = [&] { EXPECT_FALSE(backend.QuitRequested()); };
      if (fromMenu) {
        form.exit1->Click();
      } else {
        backend.Events()->CloseRequested();
      }
      EXPECT_EQ(dialogs.bestPlayers, score == 0 ? std::vector<int>{} : std::vector<int>{score})
          << (fromMenu ? "Exit" : "close");
      EXPECT_TRUE(backend.QuitRequested());
      backend.Events()->CloseRequested();  // a second close asks nothing again
      EXPECT_EQ(dialogs.bestPlayers.size(), score == 0 ? 0u : 1u);
    }
  }
}

TEST_F(FormTest, SoundOption) {
  auto& audio = backend.Recorder();
  ASSERT_TRUE(audio.IsOpen());
  backend.PressKey(platform::vk::Escape);
  form->OptionSound->Click();
  EXPECT_FALSE(form->OptionSound->Checked);
  EXPECT_FALSE(audio.IsOpen());
  EXPECT_TRUE(Running());
  game::PlaySound(assets::Sfx::ExplodeLarge);
  EXPECT_TRUE(Sounds().empty()) << "plays are skipped while the device is off";

  // Failing from the menu: unchecked but still enabled, so the player may retry.
  audio.FailOpen = true;
  form->OptionSound->Click();
  EXPECT_FALSE(form->OptionSound->Checked);
  EXPECT_TRUE(form->OptionSound->Enabled);
  audio.FailOpen = false;
  form->OptionSound->Click();
  EXPECT_TRUE(form->OptionSound->Checked);
  EXPECT_TRUE(audio.IsOpen());
}

// The device fails when asked, or only once the first frame is out (a
// start deferred past the window); either way the run has no sound.
TEST(FormStartTest, FailedSoundAtStartGreysTheOption) {
  for (const bool late : {false, true}) {
    SCOPED_TRACE(late ? "failed after the first frame" : "failed when asked");
    testing_support::TGlobalsGuard globals;
    platform::HeadlessBackend backend({1024, 768});
    backend.Recorder().FailOpen = !late;
    game::TForm1 form(backend, nullptr);
    if (late) backend.Recorder().ReportLateFailure();
    EXPECT_FALSE(form.OptionSound->Checked);
    EXPECT_FALSE(form.OptionSound->Enabled);
    form.OptionSound->Click();  // greyed: a click does nothing
    EXPECT_FALSE(form.OptionSound->Checked);
    game::PlaySound(assets::Sfx::ExplodeLarge);
    EXPECT_TRUE(backend.Recorder().TakePlays().empty());
    EXPECT_EQ(game::FieldLeft, 112);
    EXPECT_EQ(game::FieldTop, 84);
  }
}

TEST(FormStartTest, SmallScreensCutTheFieldOff) {
  testing_support::TGlobalsGuard globals;
  platform::HeadlessBackend backend({640, 480});
  game::TForm1 form(backend, nullptr);
  EXPECT_EQ(game::FieldLeft, -80);
  EXPECT_EQ(game::FieldTop, -60);
  form.FormPaint();
  EXPECT_EQ(backend.LastFramePos(), (platform::TPoint{-80, -60}));
}

TEST_F(FormTest, GameOverWithAScorePausesAndShowsTheTable) {
  for (int i = 0; i < 6; ++i) Tick();
  Scene().Lives = 0;
  game::Score = 57;
  Tick();
  EXPECT_EQ(dialogs.bestPlayers, std::vector<int>{57});
  EXPECT_FALSE(Running());
  EXPECT_EQ(game::Score, 0);
  EXPECT_EQ(Scene().Lives, 5);
  // "Continue" starts the new game's opening.
  form->N1->Click();
  EXPECT_TRUE(Running());
}

// Keeps a copy of every frame the scene presents, as the window saw it.
class FrameRecorder : public game::TFrameTarget {
 public:
  explicit FrameRecorder(game::TFrameTarget& window) : window_(&window) {}
  void Draw(int x, int y, const platform::TBitmap& frame,
            const platform::TDamage* changed) override {
    frames.push_back(frame);
    window_->Draw(x, y, frame, changed);
  }
  std::vector<platform::TBitmap> frames;

 private:
  game::TFrameTarget* window_;
};

TEST_F(FormTest, GameOverBannerIsSeenOnlyInTheRepaintAfterTheTable) {
  struct Case {
    const char* name;
    bool space;
    int score;
    int frames;  // presented in the tick
    bool bannerInRepaint;
  };
  const Case cases[] = {
      {"Space held, a score", true, 57, 2, true},
      {"no Space, no banner", false, 57, 2, false},
      {"Space held, no score: no table, no repaint", true, 0, 1, false},
  };
  form->Image1.Bitmap = gametest::EncodedAtlas();
  FrameRecorder recorder(*form);
  Scene().TargetCanvas = &recorder;
  std::size_t framesAtTable = 0;
  dialogs.onBestPlayers = [&] { framesAtTable = recorder.frames.size(); };
  // The caption's top-left pixel, stretched onto (320, 260).
  auto showsBanner = [](const platform::TBitmap& frame) {
    return gametest::Decode(frame.Pixel(320, 260)) == platform::TPoint{0, 1309};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.space) backend.PressKey(platform::vk::Space);
    Scene().Lives = 0;
    game::Score = c.score;
    recorder.frames.clear();
    framesAtTable = 0;
    const std::size_t tables = dialogs.bestPlayers.size();
    Tick();
    EXPECT_EQ(dialogs.bestPlayers.size(), tables + (c.score != 0 ? 1 : 0));
    backend.ReleaseKey(platform::vk::Space);
    ASSERT_EQ(recorder.frames.size(), static_cast<std::size_t>(c.frames));
    if (c.score != 0) {
      EXPECT_EQ(framesAtTable, 0u);  // the repaint comes after the table
    }
    EXPECT_EQ(showsBanner(recorder.frames.front()), c.bannerInRepaint);
    // The same tick's reset removed it: the tick's own frame is without it.
    EXPECT_FALSE(showsBanner(recorder.frames.back()));
    ASSERT_EQ(Objects().Count(), 2);
    EXPECT_EQ(Objects()[0]->ClassName(), "TTitle");
    EXPECT_EQ(Objects()[1]->ClassName(), "TSystemPanel");
    form->N1->Click();
  }
  Scene().TargetCanvas = form.get();
  dialogs.onBestPlayers = nullptr;
}

TEST_F(FormTest, GameOverWithoutScoreOrInDemoGoesOnAtOnce) {
  Scene().Lives = 0;
  Tick();
  EXPECT_TRUE(dialogs.bestPlayers.empty());
  EXPECT_TRUE(Running());
  EXPECT_EQ(Scene().Lives, 5);

  form->Demo1Click();
  EXPECT_TRUE(game::DemoMode);
  EXPECT_EQ(game::Gear, 1);
  Scene().Lives = 0;
  game::Score = 40;
  Tick();
  EXPECT_TRUE(dialogs.bestPlayers.empty());
  EXPECT_TRUE(Running());
}

TEST_F(FormTest, DemoResetsOnReachingTheLastLevel) {
  form->Demo1Click();
  Scene().Level = Scene().MaxLevel;
  Tick();
  EXPECT_EQ(Scene().Level, 1);
  form->Demo1Click();
  EXPECT_FALSE(game::DemoMode);
}

// Only what was drawn over the backdrop is restored and sent on. Over a
// long demo, with rocks splitting, prizes, shots, banners, lost ships and
// game overs: away from what was drawn the field is the backdrop, and what
// the window is told changed holds every pixel that differs from the frame
// before.
TEST_F(FormTest, EachFrameNamesAllItChanged) {
  form->Demo1Click();
  const platform::TBitmap& back = Scene().BackBuffer;
  const platform::TBitmap& backdrop = Scene().Background->Bitmap;
  ASSERT_EQ(backdrop.Width(), 800);
  ASSERT_EQ(backdrop.Height(), 600);
  std::vector<std::uint8_t> drawn(800 * 600);
  std::vector<std::uint8_t> changed(800 * 600);
  auto mark = [](std::vector<std::uint8_t>& mask, const platform::TDamage& d) {
    std::fill(mask.begin(), mask.end(), std::uint8_t{0});
    for (const platform::TRect& r : d.Rects())
      for (int y = r.Top; y < r.Bottom; ++y)
        std::fill_n(mask.begin() + y * 800 + r.Left, r.Width(), std::uint8_t{1});
  };
  Tick();
  platform::TBitmap previous = back;
  int changedPixels = 0;
  for (int tick = 1; tick < 2500; ++tick) {
    // Midway the game ends: every entity draws a last time, and a new game starts.
    if (tick == 1200) Scene().Lives = 0;
    Tick();
    ASSERT_EQ(backend.LastFrame(), &back);
    ASSERT_TRUE(backend.LastChanged().has_value());
    mark(drawn, back.Damage());
    mark(changed, *backend.LastChanged());
    for (int y = 0; y < 600; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * 800;
      for (int x = 0; x < 800; x += 32) {
        // Tiles are whole: one pixel tells whether the tile was drawn on.
        // The panel's strip is restored from the panel layer instead; the
        // test below holds it to the frames drawn without the layer.
        if (drawn[row + x] != 0 || y < game::TSystemPanel::kStripHeight) continue;
        const int n = std::min(32, 800 - x);
        ASSERT_TRUE(std::equal(back.Row(y) + x, back.Row(y) + x + n, backdrop.Row(y) + x))
            << "tick " << tick << " at " << x << "," << y;
      }
      if (std::equal(back.Row(y), back.Row(y) + 800, previous.Row(y))) continue;
      for (int x = 0; x < 800; ++x) {
        if (back.Pixel(x, y) == previous.Pixel(x, y)) continue;
        ++changedPixels;
        ASSERT_EQ(changed[row + x], 1) << "tick " << tick << " at " << x << "," << y;
      }
    }
    previous = back;
  }
  // The run really moved things about, and went through a new game.
  EXPECT_GT(changedPixels, 100000);
  EXPECT_GE(Scene().GamesBegun, 2);
}

// What the panel layer saves must not show: the same seeded demo, through
// changing looks, lost ships, a game's end and a new game, composes the same
// frames with the layer as when the panel draws every frame itself, and
// with the layer the window is told of less change.
TEST(PanelLayerTest, FramesEqualThoseOfAPanelDrawnEveryFrame) {
  struct Run {
    std::vector<std::size_t> frames;  // a hash of each composed frame
    long stripChanged = 0;            // pixels of the panel strip named changed
  };
  auto run = [](bool layer) {
    testing_support::TGlobalsGuard globals{2024};
    platform::HeadlessBackend backend;
    gametest::FakeDialogs dialogs;
    game::TForm1 form(backend, &dialogs);
    form.Scene->PanelLayerAllowed = layer;
    form.Demo1Click();
    Run r;
    for (int tick = 0; tick < 2000; ++tick) {
      if (tick == 1000) form.Scene->Lives = 0;
      form.DXTimer1Timer();
      const platform::TBitmap& back = form.Scene->BackBuffer;
      r.frames.push_back(std::hash<std::string_view>{}(
          {reinterpret_cast<const char*>(back.Data()),
           static_cast<std::size_t>(back.Width()) * back.Height() * 4}));
      for (const platform::TRect& c : form.Scene->Changed.Rects()) {
        const int bottom = std::min(c.Bottom, game::TSystemPanel::kStripHeight);
        if (bottom > c.Top) r.stripChanged += static_cast<long>(c.Width()) * (bottom - c.Top);
      }
    }
    EXPECT_GE(form.Scene->GamesBegun, 2);
    return r;
  };
  const Run drawn = run(false);
  const Run layered = run(true);
  ASSERT_EQ(drawn.frames.size(), layered.frames.size());
  for (std::size_t i = 0; i < drawn.frames.size(); ++i)
    ASSERT_EQ(drawn.frames[i], layered.frames[i]) << "tick " << i;
  EXPECT_LT(layered.stripChanged * 3, drawn.stripChanged);
}

}  // namespace

/*
 * Runs app::RunGame on a headless backend to check the start-up order: first the splash modal,
 * then the main window and the game loop. StartBackend records each modal run, window and loop
 * entry in log and treats the first about box it sees as the splash. It then calls onSplash,
 * onDialog or onRun so a test can press keys and click menus while that window or loop is active.
 * StartTest pairs the backend with a globals guard and a temporary folder, and Start launches the
 * game. Tests cover dismissing the splash, About boxes opened from the menu, the sound choice and
 * a signal during the splash.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "about/about_box.h"
#include "game/dtest.h"
#include "game/globals.h"
#include "main/windowed.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "results/score_fixture.h"
#include "support/globals_guard.h"

namespace {

namespace vk = platform::vk;

// Logs the windows as they come up, and lets a test play the player in
// each dialog and in the game's loop. The first window run is the splash.
class StartBackend : public platform::HeadlessBackend {
 public:
  void RunModal(platform::ModalWindow& w) override {
    HeadlessBackend::RunModal(w);
    // Only the first TAboutBox seen is kept, so About boxes opened later from the menu are logged
    // as dialogs.
    if (splashBox == nullptr) splashBox = dynamic_cast<about::TAboutBox*>(&w);
    const bool splash = &w == splashBox;
    log.push_back(splash ? "splash" : "dialog");
    // Chooses the splash or dialog handler and calls it only if the test set one.
    if (splash ? onSplash : onDialog) (splash ? onSplash : onDialog)(w);
    // "left open" means the handler returned without the window being closed.
    log.push_back(w.Closed() ? "closed" : "left open");
  }
  void OpenMainWindow(platform::WindowEvents& events, platform::TMainMenu& menu,
                      platform::TDXTimer& timer) override {
    log.push_back("main window");
    HeadlessBackend::OpenMainWindow(events, menu, timer);
  }
  void Run() override {
    log.push_back("loop");
    if (onRun) onRun();
  }

  std::vector<std::string> log;
  about::TAboutBox* splashBox = nullptr;
  std::function<void(platform::ModalWindow&)> onSplash;
  std::function<void(platform::ModalWindow&)> onDialog;
  std::function<void()> onRun;
};

class StartTest : public ::testing::Test {
 protected:
  void Start() { app::RunGame(backend, false, dir.File()); }

  // Members are destroyed in reverse order, so the backend goes first and the guard last.
  testing_support::TGlobalsGuard globals;
  TempDir dir;
  StartBackend backend;
};

TEST_F(StartTest, NoMainWindowBeforeTheSplashIsDismissed) {
  // Shift alone; the notice first, which does nothing.
  backend.onSplash = [](platform::ModalWindow& w) {
    auto& box = static_cast<about::TAboutBox&>(w);
    const platform::TRect& n = box.Label4.Bounds;
    box.MouseDown(n.Left + 2, n.Top + 2, false);
    box.MouseUp(n.Left + 2, n.Top + 2);
    box.KeyDown(vk::Shift);
  };
  bool splashInGame = false;
  // Read through the pointer: a splash already released is a use after
  // free, which the sanitizer build reports.
  backend.onRun = [&] {
    splashInGame = backend.splashBox != nullptr && backend.splashBox->Closed();
  };
  Start();
  // The main window opens only after the splash reports closed.
  EXPECT_EQ(backend.log, (std::vector<std::string>{"splash", "closed", "main window", "loop"}));
  EXPECT_TRUE(splashInGame) << "the splash lives on while the game runs";
}

TEST_F(StartTest, AboutFromTheMenuIsAFreshBoxEachTimeAndTheGameStaysPaused) {
  // Control dismisses the splash.
  backend.onSplash = [](platform::ModalWindow& w) { w.KeyDown(vk::Control); };
  std::vector<const platform::ModalWindow*> boxes;
  backend.onDialog = [&](platform::ModalWindow& w) {
    boxes.push_back(&w);
    // Each menu About box must start open with a 588 x 373 client area, and pressing X closes it.
    EXPECT_EQ(w.ClientSize(), (platform::TSize{588, 373}));
    EXPECT_FALSE(w.Closed());
    w.KeyDown('X');
  };
  const about::TAboutBox* splash = nullptr;
  backend.onRun = [&] {
    splash = backend.splashBox;
    // After Escape and two About boxes the game must still be paused with Timer1 off, and the
    // splash pointer must be unchanged.
    backend.PressKey(vk::Escape);
    game::Form1->GamesAbout1->Click();
    game::Form1->GamesAbout1->Click();
    EXPECT_TRUE(game::Form1->Paused());
    EXPECT_FALSE(game::Form1->Timer1.Enabled);
    EXPECT_EQ(backend.splashBox, splash);
  };
  Start();
  ASSERT_EQ(boxes.size(), 2u);
  // The first menu box must be a new object, not the splash reused.
  EXPECT_NE(boxes[0], static_cast<const platform::ModalWindow*>(splash));
  EXPECT_EQ(backend.log, (std::vector<std::string>{"splash", "closed", "main window", "loop",
                                                   "dialog", "closed", "dialog", "closed"}));
}

TEST_F(StartTest, TheSavedSoundChoiceStartsTheGameAndTheMenusChangesAreHeard) {
  backend.onSplash = [](platform::ModalWindow& w) { w.KeyDown(vk::Control); };
  std::vector<bool> heard;
  // Sound starts off, and the callback records each change the menu makes.
  app::SoundChoice sound{false, [&](bool on) { heard.push_back(on); }};
  backend.onRun = [&] {
    EXPECT_FALSE(game::Form1->OptionSound->Checked);
    EXPECT_FALSE(backend.Recorder().IsOpen());
    EXPECT_FALSE(game::Form1->Paused());
    game::Form1->OptionSound->Click();
    EXPECT_TRUE(backend.Recorder().IsOpen());
    // A device that will not start changes nothing to remember.
    game::Form1->OptionSound->Click();
    backend.Recorder().FailOpen = true;
    game::Form1->OptionSound->Click();
    EXPECT_FALSE(game::Form1->OptionSound->Checked);
  };
  app::RunGame(backend, false, dir.File(), sound);
  // Only the first two clicks reach the callback; the third fails to open the device, leaves sound
  // unchecked and reports nothing.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(StartTest, ASignalDuringTheSplashEndsTheProgramWithoutAMainWindow) {
  // A SIGTERM while the splash is up ends RunGame with the splash still open and no main window.
  backend.onSplash = [this](platform::ModalWindow&) { backend.SimulateSignal(SIGTERM); };
  Start();
  EXPECT_EQ(backend.log, (std::vector<std::string>{"splash", "left open"}));
}

}  // namespace

/*
 * Checks keyboard input, the frame timer, the sound bank and the main menu through their public
 * calls. Input tests press and release keys on a HeadlessBackend and read them through TDXInput
 * only after an Update, which is the step that takes in what happened since the last call. Timer
 * tests hand TDXTimer explicit time points rather than reading a clock, so every deadline can be
 * compared exactly. Sound tests send TDXWaveList calls through TDXSound to FakeAudio, which
 * records each Load, Play and SetVolume it receives.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/sound.h"
#include "platform/timer.h"

namespace {

using namespace std::chrono_literals;
using platform::TInputState;

TEST(InputTest, EachDirectionIsBoundToThreeKeys) {
  platform::HeadlessBackend keys;
  platform::TDXInput input(keys);
  struct Case {
    int code;
    TInputState state;
  };
  // Each direction is listed with a letter and two numeric codes, and after each press exactly
  // that one direction must read true.
  const Case cases[] = {
      {'K', TInputState::Up},    {38, TInputState::Up},    {104, TInputState::Up},
      {'J', TInputState::Down},  {40, TInputState::Down},  {98, TInputState::Down},
      {'H', TInputState::Left},  {37, TInputState::Left},  {100, TInputState::Left},
      {'L', TInputState::Right}, {39, TInputState::Right}, {102, TInputState::Right}};
  for (const Case& c : cases) {
    keys.PressKey(c.code);
    input.Update();
    for (auto s : {TInputState::Up, TInputState::Down, TInputState::Left, TInputState::Right})
      EXPECT_EQ(input.State(s), s == c.state) << c.code;
    EXPECT_TRUE(input.Keys(c.code));
    keys.ReleaseKey(c.code);
    input.Update();
    // Release plus another Update must clear the direction, so each case starts from no key down.
    EXPECT_FALSE(input.State(c.state)) << c.code;
  }
  // Codes that were never pressed, including 0, 256 and -1, must read false.
  EXPECT_FALSE(input.Keys(0));
  EXPECT_FALSE(input.Keys(256));
  EXPECT_FALSE(input.Keys(-1));
}

TEST(InputTest, AQuickTapIsReadOnce) {
  platform::HeadlessBackend keys;
  platform::TDXInput input(keys);
  keys.PressKey(' ');
  keys.ReleaseKey(' ');
  // Press and release both happen before one Update, yet the tap must still be seen, so Update
  // keeps a key that went down since the last call.
  input.Update();
  EXPECT_TRUE(input.Keys(' '));
  // The second Update with no new press clears the tap, so it is read only once.
  input.Update();
  EXPECT_FALSE(input.Keys(' '));
}

TEST(InputTest, GearStepsReadOncePerPressHoweverLongHeld) {
  platform::HeadlessBackend keys;
  platform::TDXInput input(keys);
  for (int code : {platform::vk::GearDown, platform::vk::GearUp}) {
    keys.PressKey(code);
    input.Update();
    EXPECT_TRUE(input.Keys(code)) << code;
    // The key is still held here, so a gear key reports only the press and not the hold.
    input.Update();
    EXPECT_FALSE(input.Keys(code)) << code;
    // Released before the next code, so that key's press is a fresh one.
    keys.ReleaseKey(code);
  }
}

TEST(TimerTest, FiresOncePerIntervalWithoutCatchingUp) {
  platform::TDXTimer timer;
  int fired = 0;
  timer.OnTimer = [&] { ++fired; };
  const auto t0 = platform::Clock::time_point{} + 1000ms;
  timer.Restart(t0);
  EXPECT_TRUE(timer.Fire(t0));
  // The interval is 34 ms, so 33 ms after the start is still too early.
  EXPECT_FALSE(timer.Fire(t0 + 33ms));
  EXPECT_EQ(timer.NextDeadline(), t0 + 34ms);
  // A little late: the next deadline stays on the grid, so ticks do not drift.
  EXPECT_TRUE(timer.Fire(t0 + 40ms));
  // 68 = 34 + 34, not 40 + 34: a slightly late tick keeps the next deadline on the grid.
  EXPECT_EQ(timer.NextDeadline(), t0 + 68ms);
  // Very late: one tick, and the missed ones are dropped.
  EXPECT_TRUE(timer.Fire(t0 + 500ms));
  EXPECT_FALSE(timer.Fire(t0 + 501ms));
  // 534 = 500 + 34: far behind, the next deadline starts again from the late tick, and the missed
  // ticks are not run.
  EXPECT_EQ(timer.NextDeadline(), t0 + 534ms);
  EXPECT_EQ(fired, 3);

  // Disabled, the timer does not fire even long past its deadline, and OnTimer is not called.
  timer.Enabled = false;
  EXPECT_FALSE(timer.Fire(t0 + 10s));
  EXPECT_EQ(fired, 3);
}

TEST(TimerTest, NeverReentrant) {
  platform::TDXTimer timer;
  int fired = 0;
  const auto now = platform::Clock::time_point{} + 1s;
  // The handler calls Fire again, as a nested idle loop would, and that inner call must return
  // false without ticking.
  timer.OnTimer = [&] {
    ++fired;
    // A modal loop inside the tick runs the idle loop again.
    EXPECT_FALSE(timer.Fire(now + 1s));
  };
  timer.Restart(now);
  EXPECT_TRUE(timer.Fire(now));
  EXPECT_EQ(fired, 1);
}

// Remembers what the bank asked of it.
struct FakeAudio : platform::AudioDevice {
  // When set, Open throws, which drives the failed-start test.
  bool fail = false;
  bool open = false;
  std::vector<int> loaded;
  std::vector<std::pair<int, int>> plays;
  std::vector<std::pair<int, int>> volumes;
  void Open() override {
    if (fail) throw std::runtime_error("no device");
    open = true;
  }
  void Close() override { open = false; }
  void Load(int item, std::span<const std::uint8_t>) override { loaded.push_back(item); }
  void Play(int item, int volume) override { plays.emplace_back(item, volume); }
  void SetVolume(int item, int volume) override { volumes.emplace_back(item, volume); }
};

TEST(SoundBankTest, PlaysOnlyWhileStartedWithTheStoredVolume) {
  FakeAudio audio;
  platform::TDXSound sound(audio);
  platform::TDXWaveList bank(sound);
  for (int i = 0; i < 3; ++i) bank.Add({});
  // Before Initialize, the volume is only stored and is applied when the item plays.
  bank.SetVolume(2, -2000);
  bank.Play(2);
  EXPECT_TRUE(audio.plays.empty()) << "no device, no play, no error";
  EXPECT_TRUE(audio.volumes.empty()) << "no buffer yet: the value is only stored";

  // Initialize loads every item added so far, in the order it was added.
  sound.Initialize();
  EXPECT_EQ(audio.loaded, (std::vector<int>{0, 1, 2}));
  bank.Play(2);
  bank.Play(2);
  bank.Play(0);
  bank.Play(7);  // no such item
  // Item 7 is ignored, item 0 plays at 0 because no volume was set for it, and item 2 plays at its
  // stored -2000.
  EXPECT_EQ(audio.plays, (std::vector<std::pair<int, int>>{{2, -2000}, {2, -2000}, {0, 0}}));
  bank.SetVolume(0, -500);
  EXPECT_EQ(audio.volumes, (std::vector<std::pair<int, int>>{{0, -500}}));

  sound.Finalize();
  EXPECT_FALSE(audio.open);
  // After Finalize, play calls reach the device no more, so the count stays at 3.
  bank.Play(0);
  EXPECT_EQ(audio.plays.size(), 3u);
}

TEST(SoundBankTest, AFailedStartLeavesTheDeviceOff) {
  FakeAudio audio;
  audio.fail = true;
  platform::TDXSound sound(audio);
  platform::TDXWaveList bank(sound);
  bank.Add({});
  // The device's exception passes out of Initialize, and the sound stays uninitialised, so later
  // plays are dropped.
  EXPECT_THROW(sound.Initialize(), std::runtime_error);
  EXPECT_FALSE(sound.Initialized());
  bank.Play(0);
  EXPECT_TRUE(audio.plays.empty());
}

TEST(MenuTest, CaptionsMnemonicsAndClicks) {
  platform::TMainMenu menu;
  int clicks = 0;
  auto& game = menu.Items.Add("Games1", "Game");
  auto& item = game.Add("N1", "&Continue", [&] { ++clicks; });
  auto& help = menu.Items.Add("About1", "&?");
  // A single ampersand marks the mnemonic and is left out of the shown caption.
  EXPECT_EQ(help.DisplayCaption(), "?");
  EXPECT_EQ(help.Mnemonic(), '?');
  EXPECT_EQ(item.Mnemonic(), 'C');
  // A doubled ampersand shows as one literal ampersand, and the mnemonic is the letter after the
  // lone one.
  EXPECT_EQ(platform::TMenuItem("x", "Fish && &Chips").DisplayCaption(), "Fish & Chips");
  EXPECT_EQ(platform::TMenuItem("x", "Fish && &Chips").Mnemonic(), 'C');
  item.Click();
  item.Enabled = false;
  item.Click();
  // Only the first click ran its action, because the click after disabling does nothing.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(menu.Items.Find("N1"), &item);
  EXPECT_TRUE(menu.BarVisible());
  game.Visible = false;
  help.Visible = false;
  // The bar counts as visible while any top-level item is visible.
  EXPECT_FALSE(menu.BarVisible());
}

}  // namespace

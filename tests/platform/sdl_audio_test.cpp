#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sdl/mix_limit.h"
#include "platform/sdl/mixer_volume.h"
#include "platform/sdl/sdl_audio.h"
#include "support/sdl_audio_probe.h"

namespace platform::sdl {
namespace {

struct VolumeCase {
  int hundredthsOfDb;
  int mixer;
};

class MixerVolumeTest : public testing::TestWithParam<VolumeCase> {};

TEST_P(MixerVolumeTest, ConvertsAttenuationToMixerScale) {
  EXPECT_EQ(MixerVolume(GetParam().hundredthsOfDb), GetParam().mixer) << GetParam().hundredthsOfDb;
}

INSTANTIATE_TEST_SUITE_P(Table, MixerVolumeTest,
                         testing::Values(VolumeCase{0, 128}, VolumeCase{-600, 64},
                                         VolumeCase{-1200, 32}, VolumeCase{-2000, 13},
                                         VolumeCase{-6000, 0}, VolumeCase{-10000, 0},
                                         // Out of range values are held to the scale's ends.
                                         VolumeCase{500, 128}, VolumeCase{-20000, 0}));

TEST(MixLimit, PassesOrdinaryLevelsAndBendsPilesBelowFullScale) {
  for (double x : {0.0, 0.1, -0.3, 0.5, -0.5}) EXPECT_DOUBLE_EQ(SoftLimit(x), x);
  double last = 0.5;
  for (double x = 0.51; x < 6; x += 0.01) {
    const double y = SoftLimit(x);
    ASSERT_GT(y, last) << x;
    ASSERT_LT(y, 1.0) << x;
    EXPECT_DOUBLE_EQ(SoftLimit(-x), -y);
    last = y;
  }
  // Slope one at the knee: no corner where the bend starts.
  EXPECT_NEAR((SoftLimit(0.5 + 1e-6) - 0.5) / 1e-6, 1.0, 1e-3);
}

TEST(MixLimit, HeadroomAndMakeUpGiveTheRecordingBackUnclipped) {
  std::vector<std::int16_t> s = {0, 1000, -1000, 16000, -16000, 32767, -32768};
  const std::vector<std::int16_t> original = s;
  MakeHeadroom(s);
  EXPECT_EQ(s[1], 250);
  EXPECT_EQ(s[6], -8192);
  // Four full-scale copies fit into the mix without the mixer's clip.
  EXPECT_LE(4 * s[5], 32767);
  LimitMix(s);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(s[i], original[i], 4) << i;
  EXPECT_GT(s[5], 24000);
  EXPECT_LT(s[5], 32767);
}

// A mono 16-bit recording of `seconds` of a quiet tone, as a RIFF image.
std::vector<std::uint8_t> MakeWave(double seconds) {
  const std::uint32_t rate = 11025;
  const std::uint32_t samples = static_cast<std::uint32_t>(rate * seconds);
  std::vector<std::uint8_t> w;
  auto u32 = [&w](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&w](std::uint16_t v) {
    w.push_back(static_cast<std::uint8_t>(v));
    w.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto tag = [&w](const char* t) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(t[i]));
  };
  tag("RIFF");
  u32(36 + samples * 2);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i)
    u16(static_cast<std::uint16_t>((i % 50) < 25 ? 2000 : -2000));
  return w;
}

int ChannelsPlaying(const SdlAudioDevice& device, int item) {
  int n = 0;
  for (std::size_t c = 0; c < SdlAudioProbe::ChannelItems(device).size(); ++c) {
    if (SdlAudioProbe::ChannelItems(device)[c] == item && Mix_Playing(static_cast<int>(c)) != 0)
      ++n;
  }
  return n;
}

// The disk driver mixes in real time into a file, so plays really run.
class SdlAudioTest : public testing::Test {
 protected:
  void SetUp() override {
    file_ = std::filesystem::temp_directory_path() /
            ("vantor_audio_" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
  }
  void TearDown() override {
    device_.Close();
    std::filesystem::remove(file_);
  }

  // Opening deferred past a recording's loading; then no device opened,
  // and a play starts no sound subsystem.
  void ExpectDeferredOpeningStaysSilent(SdlAudioDevice& device) {
    device.DeferOpening();
    device.Open();
    device.Load(0, long_);
    device.OpenDeferred();
    EXPECT_FALSE(device.IsOpen());
    device.Play(0, 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  }

  void OpenWithItems() {
    device_.Open();
    device_.Load(0, long_);
    device_.Load(1, long_);
  }

  std::filesystem::path file_;
  std::vector<std::uint8_t> long_ = MakeWave(2.0);
  SdlAudioDevice device_;
};

TEST_F(SdlAudioTest, ReplayOverlapsTheRunningCopy) {
  OpenWithItems();
  device_.Play(0, 0);
  device_.Play(0, 0);
  EXPECT_EQ(ChannelsPlaying(device_, 0), 2);
}

TEST_F(SdlAudioTest, PlayWhenEveryChannelIsBusyAddsChannels) {
  OpenWithItems();
  const int channels = Mix_AllocateChannels(-1);
  for (int i = 0; i <= channels; ++i) device_.Play(0, 0);
  EXPECT_GT(Mix_AllocateChannels(-1), channels);
  EXPECT_EQ(ChannelsPlaying(device_, 0), channels + 1);
}

TEST_F(SdlAudioTest, VolumeGoesToTheCopyAndLaterChangesReachOnlyThatItem) {
  OpenWithItems();
  device_.Play(0, -1200);
  device_.Play(1, 0);
  const auto& items = SdlAudioProbe::ChannelItems(device_);
  const int c0 = static_cast<int>(std::find(items.begin(), items.end(), 0) - items.begin());
  const int c1 = static_cast<int>(std::find(items.begin(), items.end(), 1) - items.begin());
  EXPECT_EQ(Mix_Volume(c0, -1), 32);
  device_.SetVolume(0, -2000);
  EXPECT_EQ(Mix_Volume(c0, -1), 13);
  EXPECT_EQ(Mix_Volume(c1, -1), 128);
}

std::atomic<int> g_finished{0};

TEST_F(SdlAudioTest, CloseSilencesEveryCopyAtOnce) {
  OpenWithItems();
  g_finished = 0;
  Mix_ChannelFinished([](int) { ++g_finished; });
  device_.Play(0, 0);
  device_.Play(0, 0);
  device_.Play(1, 0);
  device_.Close();
  EXPECT_EQ(g_finished.load(), 3);
  EXPECT_FALSE(device_.IsOpen());
  device_.Play(0, 0);  // closed: nothing, no crash
}

bool AnyDevicePlaying() {
  for (SDL_AudioDeviceID id = 1; id < 64; ++id) {
    if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return true;
  }
  return false;
}

TEST_F(SdlAudioTest, DevicePausesWhileSilentAndResumesOnThePlayThatNeedsIt) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
  device_.Open();
  device_.Load(0, MakeWave(0.05));
  device_.Load(1, long_);
  device_.PauseWhenSilent();
  EXPECT_TRUE(SdlAudioProbe::Paused(device_));
  EXPECT_FALSE(AnyDevicePlaying());

  device_.Play(1, 0);
  EXPECT_FALSE(SdlAudioProbe::Paused(device_));
  EXPECT_TRUE(AnyDevicePlaying());
  device_.PauseWhenSilent();  // still sounding: keeps playing
  EXPECT_FALSE(SdlAudioProbe::Paused(device_));
  Mix_HaltChannel(-1);
  SDL_FlushEvents(SDL_USEREVENT, SDL_LASTEVENT);

  // A short effect runs out on its own: the loop, asking, sees it end.
  device_.Play(0, 0);
  EXPECT_TRUE(device_.Sounding());
  for (int i = 0; i < 200 && device_.Sounding(); ++i) SDL_Delay(5);
  EXPECT_FALSE(device_.Sounding());
  EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_LASTEVENT), 0)
      << "nothing is pushed from the mixer's thread";
  device_.PauseWhenSilent();
  EXPECT_TRUE(SdlAudioProbe::Paused(device_));
  EXPECT_FALSE(AnyDevicePlaying());
  device_.Close();
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(SdlAudioTest, SuspendedDeviceStopsAndTheNextPlayOpensItAgain) {
  OpenWithItems();
  device_.Play(0, 0);
  device_.SuspendWhenSilent();  // still sounding: stays
  EXPECT_FALSE(SdlAudioProbe::Suspended(device_));
  Mix_HaltChannel(-1);
  device_.SuspendWhenSilent();
  EXPECT_TRUE(SdlAudioProbe::Suspended(device_));
  EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);  // the mixer is closed
  device_.PauseWhenSilent();
  EXPECT_FALSE(SdlAudioProbe::Paused(device_));

  device_.Play(1, -1200);
  EXPECT_FALSE(SdlAudioProbe::Suspended(device_));
  EXPECT_TRUE(AnyDevicePlaying());
  EXPECT_EQ(ChannelsPlaying(device_, 1), 1);
  // Suspended again, then closed for good: nothing is left open.
  Mix_HaltChannel(-1);
  device_.SuspendWhenSilent();
  device_.Close();
  EXPECT_FALSE(device_.IsOpen());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(SdlAudioTest, DeferredOpeningWaitsWithItsRecordingsUntilAsked) {
  device_.DeferOpening();
  TDXSound sound(device_);
  TDXWaveList list(sound);
  list.Add(long_);
  sound.Initialize();
  EXPECT_FALSE(device_.IsOpen());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  list.Play(0);  // nothing to play on yet
  device_.OpenDeferred();
  ASSERT_TRUE(device_.IsOpen());
  list.Play(0);
  EXPECT_EQ(ChannelsPlaying(device_, 0), 1);
}

TEST_F(SdlAudioTest, DeferredOpeningThatFailsLeavesTheGameSilentAndTellsTheOwner) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  TDXSound sound(device_);
  bool told = false;
  sound.OnLateFailure = [&] { told = true; };
  device_.DeferOpening();
  sound.Initialize();  // only noted, so it seems to succeed
  EXPECT_TRUE(sound.Initialized());
  testing::internal::CaptureStderr();
  device_.OpenDeferred();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(told);
  EXPECT_FALSE(sound.Initialized());
  EXPECT_FALSE(device_.IsOpen());
  EXPECT_EQ(said.rfind("vantor: no sound device (", 0), 0u) << said;
  EXPECT_NE(said.find("the game plays silent"), std::string::npos) << said;
}

// On a machine without a sound card ALSA would report its search on standard
// error each time, and PipeWire's library without PipeWire its missing
// configuration; only the game's own line may be there, and only once. A set
// but empty driver is no choice.
TEST_F(SdlAudioTest, WithoutASoundServerOnlyTheGamesOwnLineIsSaid) {
  for (const char* driver : {"alsa", "pipewire", ""}) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    testing::internal::CaptureStderr();
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        device_.Open();
      } catch (const std::runtime_error&) {
      }
      device_.Close();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    if (!said.empty()) {
      EXPECT_EQ(said.rfind("vantor: no sound device (", 0), 0u) << driver << ": " << said;
      EXPECT_EQ(said.find('\n'), said.size() - 1) << driver << ": " << said;
    }
  }
}

// Without the mixer library, or with a library that is not the mixer, the
// game runs silent as without a device, and says why only once.
TEST_F(SdlAudioTest, MissingMixerLeavesTheGameSilentAndSaysWhyOnce) {
  for (const char* library : {"libvantor-no-such-mixer.so.0", "libSDL2_ttf-2.0.so.0"}) {
    SCOPED_TRACE(library);
    SdlAudioDevice device(library);
    testing::internal::CaptureStderr();
    ExpectDeferredOpeningStaysSilent(device);

    // Switching sound on later fails the same way, quietly this time.
    TDXSound sound(device);
    EXPECT_THROW(sound.Initialize(), std::runtime_error);
    EXPECT_FALSE(sound.Initialized());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(library), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
  }
}

TEST_F(SdlAudioTest, WaveListSkipsPlaysBeforeTheDeviceStarts) {
  TDXSound sound(device_);
  TDXWaveList list(sound);
  list.Add(long_);
  list.Play(0);
  sound.Initialize();
  EXPECT_EQ(Mix_Playing(-1), 0);
  list.Play(0);
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SdlAudioTest, FailedStartIsReportedAndLeavesSoundOffButRetryable) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  TDXSound sound(device_);
  try {
    sound.Initialize();
    FAIL() << "start should fail";
  } catch (const std::runtime_error& e) {
    EXPECT_STRNE(e.what(), "");
  }
  EXPECT_FALSE(sound.Initialized());
  EXPECT_FALSE(device_.IsOpen());

  setenv("SDL_AUDIODRIVER", "disk", 1);
  sound.Initialize();
  EXPECT_TRUE(sound.Initialized());
}

TEST_F(SdlAudioTest, UnreadableRecordingStaysSilent) {
  device_.Open();
  const std::vector<std::uint8_t> junk(64, 0x55);
  device_.Load(0, junk);
  device_.Play(0, 0);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

}  // namespace
}  // namespace platform::sdl

// The sounds of seeded demo runs, mixed as the game's sound device mixes them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/asset_files.h"
#include "assets/sfx.h"
#include "assets/sound_measure.h"
#include "platform/sdl/mix_limit.h"
#include "platform/sdl/mixer_volume.h"
#include "platform/sdl/sdl_audio.h"

namespace {

constexpr double kTickSeconds = 0.034;

// The items each tick of a demo run plays, from the run's trace.
std::vector<std::vector<int>> soundsOfDemoRun(int seed, int ticks) {
  // Runs the game headless in demo mode with a trace, and each line it prints is read as one tick.
  const std::string command = std::string("'") + VANTOR_BINARY + "' --headless --ticks " +
                              std::to_string(ticks) + " --seed " + std::to_string(seed) +
                              " --demo --trace";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::vector<std::vector<int>> out;
  char* buffer = nullptr;
  std::size_t size = 0;
  // Every line adds an entry even when it has no sound list, so out.size() counts the lines
  // printed, which the test compares with the tick count.
  while (::getline(&buffer, &size, pipe) > 0) {
    const std::string line = buffer;
    std::vector<int>& tick = out.emplace_back();
    const std::size_t at = line.find("\"sounds\":[");
    if (at != std::string::npos)
      for (std::size_t i = at + 10; i < line.size() && line[i] != ']';) {
        std::size_t used = 0;
        tick.push_back(std::stoi(line.substr(i, 8), &used));
        i += used + (line[i + used] == ',' ? 1 : 0);
      }
  }
  // getline allocated the buffer with malloc, so it is released with free.
  std::free(buffer);
  ::pclose(pipe);
  return out;
}

TEST(AssetSoundMix, SeededDemoRunsNeverReachFullScale) {
  using platform::sdl::kMixHeadroom;
  std::vector<asset_files::Wav> waves;
  for (const assets::SoundItem& item : assets::kSounds)
    waves.push_back(
        asset_files::readWav(std::string(VANTOR_SOURCE_DIR) + "/assets/sounds/" + item.file));
  for (int seed : {1, 2, 3}) {
    const std::vector<std::vector<int>> ticks = soundsOfDemoRun(seed, 20000);
    ASSERT_EQ(ticks.size(), 20000u) << "seed " << seed;
    sound_measure::Mix mix(platform::sdl::SdlAudioDevice::kSampleRate);
    for (std::size_t t = 0; t < ticks.size(); ++t)
      for (int item : ticks[t]) {
        // The item's volume goes through MixerVolume and is divided by 128, and kMixHeadroom
        // lowers each copy further before it is added to the mix.
        const double volume =
            platform::sdl::MixerVolume(assets::kSounds.at(static_cast<std::size_t>(item)).volume) /
            128.0;
        mix.add(t * kTickSeconds, waves[static_cast<std::size_t>(item)].samples,
                static_cast<int>(waves[static_cast<std::size_t>(item)].sampleRate),
                volume * kMixHeadroom);
      }
    // The mixer clips at full scale as it adds: the piles must fit in the headroom.
    EXPECT_LT(mix.peak(), 1.0) << "seed " << seed;
    // Runs the limiter again over 50 ms windows, dividing the headroom back out before SoftLimit.
    // Each window's loudest limited sample must stay under 1, and a window counts as bent once it
    // passes 0.5.
    int bent = 0, windows = 0;
    const std::size_t window = platform::sdl::SdlAudioDevice::kSampleRate / 20;
    const std::vector<double>& s = mix.samples();
    for (std::size_t at = 0; at < s.size(); at += window, ++windows) {
      double worst = 0;
      for (std::size_t i = at; i < std::min(s.size(), at + window); ++i)
        worst = std::max(worst, std::fabs(platform::sdl::SoftLimit(s[i] / kMixHeadroom)));
      ASSERT_LT(worst, 1.0) << "seed " << seed << " at " << at;
      bent += worst > 0.5;
    }
    // The limiter is for the rare pile, not the ordinary din.
    EXPECT_LT(bent, windows / 12) << "seed " << seed;
  }
}

}  // namespace

#pragma once

#include <vector>

#include "platform/sdl/sdl_audio.h"

namespace platform::sdl {

// What the sound device keeps to itself, for the tests to look at.
struct SdlAudioProbe {
  static bool Paused(const SdlAudioDevice& d) { return d.paused_; }
  static bool Suspended(const SdlAudioDevice& d) { return d.suspended_; }
  // The item last started on each channel (-1 for none).
  static const std::vector<int>& ChannelItems(const SdlAudioDevice& d) { return d.channelItem_; }
};

}  // namespace platform::sdl

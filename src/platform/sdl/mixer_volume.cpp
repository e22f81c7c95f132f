/*
 * Converts hundredths of a decibel of attenuation into the mixer's 0..128 volume.
 */
#include "platform/sdl/mixer_volume.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

int MixerVolume(int hundredthsOfDb) {
  const int db100 = std::clamp(hundredthsOfDb, -10000, 0);
  // These are amplitude decibels: -600 gives 10^-0.3 ≈ 0.501, which rounds to 64.
  const double linear = std::pow(10.0, db100 / 2000.0);
  return static_cast<int>(std::lround(128.0 * linear));
}

}  // namespace platform::sdl

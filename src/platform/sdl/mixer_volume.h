#pragma once

namespace platform::sdl {

// Hundredths of a decibel of attenuation (0 full, -10000 silence) on the
// mixer's linear 0..128 scale.
int MixerVolume(int hundredthsOfDb);

}  // namespace platform::sdl

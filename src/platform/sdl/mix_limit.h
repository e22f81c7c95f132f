#pragma once

#include <cstdint>
#include <span>

namespace platform::sdl {

// The mixer adds its channels with a hard clip at full scale, and in play a
// blast, a volley and a few thrusts, or eight chips shattering in one tick,
// add up to well over it. So the recordings are mixed a quarter down, and
// the sum is brought back up afterwards with its peaks rounded off softly.
inline constexpr double kMixHeadroom = 0.25;  // 12 dB

// One sample of the mix brought back up, in units of full scale: straight
// up to half scale, then bending over towards full scale without reaching it.
double SoftLimit(double x);

// A recording as the mixer holds it, 16-bit, scaled into the headroom.
void MakeHeadroom(std::span<std::int16_t> samples);
// The mixed output, 16-bit, brought back up and limited, in place.
void LimitMix(std::span<std::int16_t> samples);

}  // namespace platform::sdl

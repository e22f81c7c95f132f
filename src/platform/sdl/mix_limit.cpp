#include "platform/sdl/mix_limit.h"

#include <cmath>

namespace platform::sdl {
namespace {

constexpr double kKnee = 0.5;
constexpr double kFullScale = 32768.0;

}  // namespace

double SoftLimit(double x) {
  const double a = std::fabs(x);
  if (a <= kKnee) return x;
  // tanh leaves the knee with slope one, so the bend adds no corner of its own.
  const double bent = kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee));
  return std::copysign(bent, x);
}

void MakeHeadroom(std::span<std::int16_t> samples) {
  for (std::int16_t& s : samples)
    s = static_cast<std::int16_t>(s * kMixHeadroom);  // towards zero: four fit
}

void LimitMix(std::span<std::int16_t> samples) {
  for (std::int16_t& s : samples) {
    const double up = SoftLimit(s / kFullScale / kMixHeadroom);
    s = static_cast<std::int16_t>(std::lround(up * (kFullScale - 1)));
  }
}

}  // namespace platform::sdl

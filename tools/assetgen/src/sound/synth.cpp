/*
 * Implements the synth building blocks: waveform shapes of a phase in cycles, a decay envelope,
 * filters that keep their own history between calls, and in-place passes over a whole buffer.
 * Filters are configured first, then fed one sample at a time. settleTo8Bit leaves values on
 * multiples of 1/127, so any later scaling would move them off those steps.
 */
#include "sound/synth.h"

#include <algorithm>
#include <cmath>

#include "core/fmath.h"

namespace synth {

int sampleCount(int rate, double seconds) {
  return static_cast<int>(std::floor(rate * seconds + 0.5));
}

double sine(double phase) { return fm::sin(fm::kTwoPi * phase); }
// The fractional part of the phase maps 0..1 onto -1..1, so phase 0.25 gives -0.5.
double saw(double phase) { return 2.0 * (phase - std::floor(phase)) - 1.0; }
double square(double phase, double duty) { return phase - std::floor(phase) < duty ? 1.0 : -1.0; }

double env(double t, double attack, double tau) {
  if (t < 0) return 0;
  // With attack at zero or below, the ramp is skipped, which also avoids dividing by zero.
  const double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
  return a * fm::exp(-t / tau);
}

OnePole OnePole::lowpass(double cutoffHz, int rate) {
  OnePole f(0);
  f.setCutoff(cutoffHz, rate);
  return f;
}

void OnePole::setCutoff(double cutoffHz, int rate) {
  // A lower cutoff gives a smaller k_, so lp follows the input more slowly.
  k_ = 1.0 - fm::exp(-fm::kTwoPi * cutoffHz / rate);
}

void Biquad::bandpass(double hz, double q, int rate) {
  const double w = fm::kTwoPi * hz / rate, alpha = fm::sin(w) / (2 * q), a0 = 1 + alpha;
  b0_ = alpha / a0;
  b1_ = 0;
  b2_ = -alpha / a0;
  a1_ = -2 * fm::cos(w) / a0;
  a2_ = (1 - alpha) / a0;
}

void Biquad::lowpass(double hz, double q, int rate) {
  const double w = fm::kTwoPi * hz / rate, alpha = fm::sin(w) / (2 * q), a0 = 1 + alpha,
               c = fm::cos(w);
  b0_ = (1 - c) / 2 / a0;
  b1_ = (1 - c) / a0;
  b2_ = b0_;
  a1_ = -2 * c / a0;
  a2_ = (1 - alpha) / a0;
}

void Biquad::highpass(double hz, double q, int rate) {
  const double w = fm::kTwoPi * hz / rate, alpha = fm::sin(w) / (2 * q), a0 = 1 + alpha,
               c = fm::cos(w);
  b0_ = (1 + c) / 2 / a0;
  b1_ = -(1 + c) / a0;
  b2_ = b0_;
  a1_ = -2 * c / a0;
  a2_ = (1 - alpha) / a0;
}

double Biquad::run(double x) {
  // The coefficients are already divided by a0, so the output term needs no division.
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

void echo(Samples& s, int rate, double delay, double gain, int repeats) {
  const size_t d = static_cast<size_t>(delay * rate);
  // Each repeat copies the dry signal, not earlier echoes, so repeat r is offset by d*r with
  // gain^r.
  const Samples dry = s;
  double g = gain;
  for (int r = 1; r <= repeats; ++r, g *= gain)
    for (size_t i = d * r; i < s.size(); ++i) s[i] += dry[i - d * r] * g;
}

void fadeEdges(Samples& s, int rate, double inSeconds, double outSeconds) {
  const size_t in = static_cast<size_t>(inSeconds * rate),
               out = static_cast<size_t>(outSeconds * rate);
  // A zero-length fade runs no iterations, so it never divides by zero.
  for (size_t i = 0; i < in && i < s.size(); ++i) s[i] *= static_cast<double>(i) / in;
  for (size_t i = 0; i < out && i < s.size(); ++i)
    s[s.size() - 1 - i] *= static_cast<double>(i) / out;
}

void normalise(Samples& s, double peakDb) {
  double peak = 0;
  for (double v : s) peak = std::max(peak, std::fabs(v));
  if (peak <= 0) return;
  // For a peakDb of -6, the target peak is 10^-0.3, about 0.501.
  const double k = fm::pow(10.0, peakDb / 20.0) / peak;
  for (double& v : s) v *= k;
}

void thicken(Samples& s, double drive) {
  // Normalising to a peak of 1 first makes drive act the same on any input level.
  normalise(s, 0);
  for (double& v : s) v = drive * v / std::sqrt(1 + drive * v * drive * v);
}

void highpass(Samples& s, int rate, double hz) {
  Biquad f;
  f.highpass(hz, 0.7071, rate);
  for (double& v : s) v = f.run(v);
}

void settleTo8Bit(Samples& s, int rate, uint64_t seed) {
  const double step = 1.0 / 127;
  size_t end = 0;
  // end is set one past the last sample louder than three steps.
  for (size_t i = 0; i < s.size(); ++i)
    if (std::fabs(s[i]) > 3 * step) end = i + 1;
  const size_t fade = std::min(end, static_cast<size_t>(0.06 * rate));
  Rng rng(seed);
  for (size_t i = 0; i < s.size(); ++i) {
    if (i >= end) {
      s[i] = 0;
      continue;
    }
    double g = 1;
    // The ratio runs from 1 down toward 0 over the last fade samples, so g falls smoothly from 1
    // toward 0.
    if (i + fade >= end) g = 0.5 - 0.5 * fm::cos(fm::kPi * static_cast<double>(end - i) / fade);
    // The difference of two uniforms is triangular dither within one step either way, and it is
    // faded by g as well.
    const double tpdf = rng.uniform() - rng.uniform();
    s[i] = std::floor((s[i] * g) / step + tpdf * g + 0.5) * step;
  }
}

}  // namespace synth

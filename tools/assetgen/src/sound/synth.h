#pragma once
#include <cstdint>
#include <vector>

#include "core/rng.h"

// Small building blocks for the effects. Phases are in cycles.
namespace synth {

using Samples = std::vector<double>;

int sampleCount(int rate, double seconds);
double sine(double phase);
double saw(double phase);
double square(double phase, double duty = 0.5);

// Exponential decay reaching 1/e after tau seconds, with a short attack.
double env(double t, double attack, double tau);

class OnePole {
 public:
  explicit OnePole(double coeff) : k_(coeff) {}
  static OnePole lowpass(double cutoffHz, int rate);
  double lp(double x) { return z_ += k_ * (x - z_); }
  double hp(double x) { return x - lp(x); }
  void setCutoff(double cutoffHz, int rate);

 private:
  double k_, z_ = 0;
};

// RBJ band-pass / low-pass biquad with settable frequency.
class Biquad {
 public:
  void bandpass(double hz, double q, int rate);
  void lowpass(double hz, double q, int rate);
  void highpass(double hz, double q, int rate);
  double run(double x);

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Adds a decaying copy of the signal delayed by `delay` seconds.
void echo(Samples& s, int rate, double delay, double gain, int repeats);
// Short fades so playback starts and stops without a click.
void fadeEdges(Samples& s, int rate, double inSeconds, double outSeconds);
// Scales the peak to the given level in dBFS.
void normalise(Samples& s, double peakDb);
// Rounds the peaks off, `drive` times over, so the body sits closer to them: louder at the
// same peak, and a pile of copies in the mix stays lower.
void thicken(Samples& s, double drive);
// Removes rumble and any DC offset below hz (second order).
void highpass(Samples& s, int rate, double hz);
// Rounds to 8-bit steps with triangular dither, first fading the tail out before it decays
// into the last few steps, where it would buzz on one step.
void settleTo8Bit(Samples& s, int rate, uint64_t seed);

}  // namespace synth

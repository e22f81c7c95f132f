#pragma once
// Loudness and mixing measures for the sound tests.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace sound_measure {

// A second-order section in the cookbook form.
class Biquad {
 public:
  static Biquad highShelf(double hz, double gainDb, double q, double rate) {
    const double a = std::pow(10.0, gainDb / 40), w = 2 * std::numbers::pi * hz / rate;
    const double c = std::cos(w), alpha = std::sin(w) / (2 * q), sa = 2 * std::sqrt(a) * alpha;
    return {a * ((a + 1) + (a - 1) * c + sa), -2 * a * ((a - 1) + (a + 1) * c),
            a * ((a + 1) + (a - 1) * c - sa), (a + 1) - (a - 1) * c + sa,
            2 * ((a - 1) - (a + 1) * c),      (a + 1) - (a - 1) * c - sa};
  }
  static Biquad highPass(double hz, double q, double rate) {
    const double w = 2 * std::numbers::pi * hz / rate;
    const double c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
  }
  std::vector<double> run(const std::vector<double>& x) const {
    std::vector<double> y(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      y[i] = b0_ * x[i] + b1_ * x1 + b2_ * x2 - a1_ * y1 - a2_ * y2;
      x2 = x1, x1 = x[i], y2 = y1, y1 = y[i];
    }
    return y;
  }

 private:
  Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
      : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
  double b0_, b1_, b2_, a1_, a2_;
};

// Integrated loudness in LUFS: K-weighted, 400 ms blocks overlapping by three quarters,
// an absolute gate at -70 and a relative one 10 below the gated mean. The tail of silence
// after the block that reaches the end is padded, so a short effect still makes one block.
inline double integratedLoudness(std::vector<double> s, double rate) {
  s = Biquad::highShelf(1500, 4, 1 / std::sqrt(2.0), rate).run(s);
  s = Biquad::highPass(38, 0.5, rate).run(s);
  const std::size_t block = static_cast<std::size_t>(0.4 * rate), hop = block / 4;
  if (s.size() < block) s.resize(block, 0.0);
  std::vector<double> power;
  for (std::size_t at = 0; at + block <= s.size(); at += hop) {
    double sum = 0;
    for (std::size_t i = at; i < at + block; ++i) sum += s[i] * s[i];
    power.push_back(sum / block);
  }
  auto lufs = [](double p) { return -0.691 + 10 * std::log10(p); };
  auto gatedMean = [&](double floor) {
    double sum = 0;
    int n = 0;
    for (double p : power)
      if (p > 0 && lufs(p) > floor) sum += p, ++n;
    return n == 0 ? 0.0 : sum / n;
  };
  const double relative = lufs(gatedMean(-70)) - 10;
  return lufs(gatedMean(std::max(-70.0, relative)));
}

// What a small laptop speaker leaves of a sound: nothing much under 150 Hz.
inline double loudnessThroughSmallSpeaker(const std::vector<double>& s, double rate) {
  return integratedLoudness(Biquad::highPass(150, 1 / std::sqrt(2.0), rate).run(s), rate);
}

// The share of a sound's energy above `hz` (a second-order high-pass).
inline double energyShareAbove(const std::vector<double>& s, double rate, double hz) {
  double all = 0, above = 0;
  for (double v : s) all += v * v;
  for (double v : Biquad::highPass(hz, 1 / std::sqrt(2.0), rate).run(s)) above += v * v;
  return all > 0 ? above / all : 0.0;
}

// A mono mix at one rate. Copies are added where they start; samples at a lower rate are
// stretched to the mix's by straight-line interpolation.
class Mix {
 public:
  explicit Mix(int rate) : rate_(rate) {}
  void add(double startSeconds, const std::vector<double>& samples, int sampleRate, double gain) {
    const double step = static_cast<double>(sampleRate) / rate_;
    const std::size_t from = static_cast<std::size_t>(std::lround(startSeconds * rate_));
    const std::size_t n = static_cast<std::size_t>((samples.size() - 1) / step) + 1;
    if (out_.size() < from + n) out_.resize(from + n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
      const double at = i * step;
      const std::size_t k = static_cast<std::size_t>(at);
      const double f = at - k, next = k + 1 < samples.size() ? samples[k + 1] : 0.0;
      out_[from + i] += gain * (samples[k] * (1 - f) + next * f);
    }
  }
  const std::vector<double>& samples() const { return out_; }
  double peak() const {
    double p = 0;
    for (double v : out_) p = std::max(p, std::fabs(v));
    return p;
  }
  // The share of 50 ms windows holding a sample over full scale.
  double clippedWindowShare() const {
    const std::size_t window = static_cast<std::size_t>(rate_ / 20);
    std::size_t windows = 0, clipped = 0;
    for (std::size_t at = 0; at < out_.size(); at += window, ++windows) {
      const std::size_t end = std::min(out_.size(), at + window);
      clipped += std::any_of(out_.begin() + at, out_.begin() + end,
                             [](double v) { return std::fabs(v) > 1.0; });
    }
    return windows == 0 ? 0.0 : static_cast<double>(clipped) / windows;
  }

 private:
  int rate_;
  std::vector<double> out_;
};

}  // namespace sound_measure

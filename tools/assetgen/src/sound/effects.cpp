#include "sound/effects.h"

#include <cmath>

#include "assets/sfx.h"
#include "core/fmath.h"
#include "core/rng.h"
#include "sound/synth.h"

using namespace synth;

namespace {

// Each item of the sound bank and the synth that makes it.
struct Slot {
  assets::Sfx id;
  Samples (*make)(int rate, int n);
};

double noise(Rng& rng) { return rng.uniform() * 2 - 1; }

Samples shot(int rate, int n) {
  Samples s(n);
  Rng rng(0x5407);
  double ph = 0;
  OnePole lp = OnePole::lowpass(3800, rate);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double f = 320 + 1900 * fm::exp(-t / 0.045);
    ph += f / rate;
    const double tone = 0.6 * square(ph, 0.3) + 0.5 * sine(ph * 0.5);
    s[i] = lp.lp(tone * env(t, 0.002, 0.07) + noise(rng) * env(t, 0.001, 0.012) * 0.5);
  }
  echo(s, rate, 0.12, 0.3, 3);
  return s;
}

Samples chime(int rate, int n) {
  Samples s(n, 0.0);
  const double notes[] = {523.25, 659.26, 783.99, 1046.5, 1318.5, 1568.0};
  const double ratios[] = {1.0, 2.0, 3.01, 4.16};
  const double amps[] = {1.0, 0.45, 0.2, 0.12};
  for (int k = 0; k < 6; ++k) {
    const double start = 0.11 * k;
    for (int p = 0; p < 4; ++p) {
      const double f = notes[k] * ratios[p];
      if (f > rate * 0.45) continue;
      const double tau = 0.55 / (1 + p * 0.8) * (k == 5 ? 1.8 : 1.0);
      for (int i = static_cast<int>(start * rate); i < n; ++i) {
        const double t = static_cast<double>(i) / rate - start;
        // Two slightly detuned voices beat against each other: the shimmer.
        const double v = sine(f * t) + 0.7 * sine(f * 1.004 * t + 0.3);
        s[i] += 0.25 * amps[p] * v * env(t, 0.004, tau) * (1.0 + 0.25 * sine(6.5 * t));
      }
    }
  }
  echo(s, rate, 0.17, 0.32, 4);
  return s;
}

Samples arc(int rate, int n) {
  Samples s(n);
  Rng rng(0xA2C);
  Biquad band;
  OnePole hp(0);
  hp.setCutoff(300, rate);
  double ph = 0, whine = 0, burst = 0;
  int burstLeft = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    if (i % 64 == 0) band.bandpass(900 + 1400 * rng.uniform(), 2.5, rate);
    // Random discharges: short noise bursts of random strength.
    if (burstLeft <= 0 && rng.uniform() < 0.006) {
      burstLeft = 30 + rng.below(300);
      burst = 0.4 + 0.6 * rng.uniform();
    }
    const double crackle = burstLeft-- > 0 ? noise(rng) * burst : noise(rng) * 0.08;
    ph += 100.0 / rate;
    const double buzz = 0.35 * saw(ph) + 0.2 * saw(ph * 2.01);
    whine += (300 + 1300 * fm::clamp01(t / 1.6)) / rate;
    const double shape =
        fm::smoothstep(0.0, 0.25, t) * (t < 1.1 ? 1.0 : fm::exp(-(t - 1.1) / 0.35));
    s[i] = shape * (band.run(crackle) * 2.2 + hp.hp(buzz) * 0.6 + 0.12 * sine(whine));
  }
  return s;
}

Samples boom(int rate, int n, uint64_t seed, double tau, double cutoffHi, double cutoffLo,
             double rumbleHz, double rumbleAmp) {
  Samples s(n);
  Rng rng(seed);
  OnePole lp1(0), lp2(0);
  double ph = 0, brown = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double cut = cutoffLo + (cutoffHi - cutoffLo) * fm::exp(-t / (tau * 0.6));
    lp1.setCutoff(cut, rate);
    lp2.setCutoff(cut, rate);
    brown = brown * 0.985 + noise(rng) * 0.15;
    const double body = lp2.lp(lp1.lp(noise(rng) + brown));
    ph += rumbleHz * (1.0 - 0.4 * fm::clamp01(t / 1.5)) / rate;
    // A few early crackles ride on top of the blast.
    const double crack = rng.uniform() < 0.01 * fm::exp(-t / 0.3) ? noise(rng) * 3 : 0;
    s[i] = env(t, 0.004, tau) * (body * 1.6 + crack * 0.3) +
           rumbleAmp * sine(ph) * env(t, 0.01, tau * 1.3);
  }
  return s;
}

Samples explodeLarge(int rate, int n) { return boom(rate, n, 0xE1, 0.62, 2600, 120, 48, 0.5); }
Samples explodeMedium(int rate, int n) { return boom(rate, n, 0xE2, 0.22, 3400, 260, 75, 0.35); }

Samples explodeSmall(int rate, int n) {
  Samples s(n);
  Rng rng(0xE3);
  Biquad band;
  band.bandpass(2600, 1.2, rate);
  OnePole hp(0);
  hp.setCutoff(900, rate);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double snap = rng.uniform() < 0.05 * fm::exp(-t / 0.12) ? noise(rng) * 4 : 0;
    s[i] = band.run(snap) * 1.5 + hp.hp(noise(rng)) * env(t, 0.001, 0.05);
  }
  return s;
}

Samples sweep(int rate, int n, double f0, double f1, double glide, double tau, double cutoff) {
  Samples s(n);
  OnePole lp = OnePole::lowpass(cutoff, rate);
  double ph = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double k = fm::clamp01(t / glide);
    ph += (f0 * fm::pow(f1 / f0, k)) / rate;
    s[i] = lp.lp(saw(ph) + 0.4 * saw(ph * 1.5)) * env(t, 0.006, tau);
  }
  return s;
}

Samples thrust(int rate, int n) { return sweep(rate, n, 140, 560, 0.32, 0.17, 2600); }
Samples turn(int rate, int n) { return sweep(rate, n, 820, 240, 0.1, 0.055, 5200); }

Samples wreck(int rate, int n) {
  Samples s(n, 0.0);
  Rng rng(0x3EC);
  const double starts[] = {0.0, 0.06, 0.17, 0.31, 0.52};
  const double ratios[] = {1.0, 2.76, 5.40, 8.93, 13.34};
  for (int c = 0; c < 5; ++c) {
    const double f0 = rng.range(150, 380), gain = 1.0 - c * 0.15;
    for (int p = 0; p < 5; ++p) {
      const double f = f0 * ratios[p];
      if (f > rate * 0.45) continue;
      const double tau = rng.range(0.18, 0.55) / (1 + p * 0.3);
      const double phase = rng.uniform();
      for (int i = static_cast<int>(starts[c] * rate); i < n; ++i) {
        const double t = static_cast<double>(i) / rate - starts[c];
        s[i] += 0.22 * gain / (1 + p * 0.4) * sine(f * t + phase) * env(t, 0.001, tau);
      }
    }
  }
  // Crunch and a low thud under the clangs.
  OnePole lp = OnePole::lowpass(3000, rate);
  double ph = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    ph += (70 - 25 * fm::clamp01(t / 0.4)) / rate;
    s[i] += lp.lp(noise(rng)) * env(t, 0.002, 0.16) * 0.9 + 0.6 * sine(ph) * env(t, 0.005, 0.22);
  }
  return s;
}

Samples pop(int rate, int n) {
  Samples s(n);
  double ph = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double f = 520 + 1500 * fm::smoothstep(0.0, 0.05, t);
    ph += f / rate;
    const double sparkle =
        t > 0.05 ? sine(2637 * (t - 0.05)) * env(t - 0.05, 0.002, 0.12) * 0.5 : 0.0;
    s[i] = sine(ph) * env(t, 0.002, 0.07) + 0.3 * sine(ph * 2) * env(t, 0.002, 0.03) + sparkle;
  }
  echo(s, rate, 0.09, 0.25, 2);
  return s;
}

const Slot kSlots[] = {
    {assets::Sfx::Shot, shot},
    {assets::Sfx::Level, chime},
    {assets::Sfx::Arc, arc},
    {assets::Sfx::ExplodeLarge, explodeLarge},
    {assets::Sfx::ExplodeMedium, explodeMedium},
    {assets::Sfx::ExplodeSmall, explodeSmall},
    {assets::Sfx::Thrust, thrust},
    {assets::Sfx::Turn, turn},
    {assets::Sfx::Wreck, wreck},
    {assets::Sfx::Prize, pop},
};

}  // namespace

std::vector<Effect> makeEffects() {
  std::vector<Effect> out;
  for (const Slot& slot : kSlots) {
    const assets::SoundItem& item = assets::Sound(slot.id);
    const int n = sampleCount(item.rate, item.seconds);
    Samples s = slot.make(item.rate, n);
    normalise(s, -1.0);
    fadeEdges(s, item.rate, 0.002, 0.03);
    out.push_back({item.file, {item.rate, item.bits, item.extendedFmt}, std::move(s)});
  }
  return out;
}

#include "sound/effects.h"

#include <cmath>

#include "assets/sfx.h"
#include "core/fmath.h"
#include "core/rng.h"
#include "sound/synth.h"

using namespace synth;

namespace {

// Each item of the sound bank, the synth that makes it and its level.
struct Slot {
  assets::Sfx id;
  // Level by role: the wreck and the large blast loudest, the frequent shot well below them;
  // every peak well under full scale, as copies pile up in the mix.
  double peakDb;
  double drive;  // how hard the peaks are rounded off (0: not at all), for loudness at that peak
  Samples (*make)(int rate, int n);
};

double noise(Rng& rng) { return rng.uniform() * 2 - 1; }

// A short falling zap. Symmetric waveforms and a 30 Hz high-pass keep it free of DC, and it
// is over well inside the 102 ms between volleys plus one, so rapid fire stays distinct.
Samples shot(int rate, int n) {
  Samples s(n, 0.0);
  const double length = 0.18;
  const int len = std::min(n, sampleCount(rate, length));
  Rng rng(0x5407);
  double ph = 0;
  OnePole lp = OnePole::lowpass(4200, rate);
  for (int i = 0; i < len; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double f = 440 + 1500 * fm::exp(-t / 0.035);
    ph += f / rate;
    const double tone = 0.5 * square(ph) + 0.6 * sine(ph) + 0.2 * sine(ph * 2);
    const double click = noise(rng) * env(t, 0.0005, 0.004) * 0.8;
    const double end = 0.5 + 0.5 * fm::cos(fm::kPi * fm::clamp01((t - 0.11) / (length - 0.11)));
    s[i] = lp.lp(tone * env(t, 0.002, 0.06) * end + click);
  }
  highpass(s, rate, 30);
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

// A rock blowing apart, in layers: a short crack, a low-passed body whose cutoff falls, a
// falling thump, and a tail of clicks from the flying pieces. Pitch and time scale by size.
struct Blast {
  uint64_t seed;
  double pitch;   // multiplies every frequency
  double length;  // multiplies every time
  double crack, body, thump, clicks;
};

Samples blast(int rate, int n, const Blast& b) {
  Samples s(n);
  Rng rng(b.seed);
  OnePole crackHp(0), lp1(0), lp2(0);
  crackHp.setCutoff(900 * b.pitch, rate);
  const double crackEnd = 0.012 * std::min(1.0, b.length + 0.3);
  double thumpPh = 0;
  double click = 1, clickTau = 1, clickAmp = 0;
  Biquad clickBand;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    // Crack: 5 to 15 ms of bright noise.
    const double crack =
        t < crackEnd ? crackHp.hp(noise(rng)) * (1 - t / crackEnd) * env(t, 0.0004, 1) : 0;
    // Body: rumbling noise that darkens as it dies away.
    const double cut = b.pitch * (140 + 1500 * fm::exp(-t / (0.3 * b.length)));
    lp1.setCutoff(std::min(cut, rate * 0.45), rate);
    lp2.setCutoff(std::min(cut, rate * 0.45), rate);
    const double body = lp2.lp(lp1.lp(noise(rng))) * env(t, 0.003, 0.75 * b.length);
    // Thump: a sine sliding down, its start kept above the rumble a speaker cannot play.
    thumpPh += b.pitch * (42 + 50 * fm::exp(-t / (0.1 * b.length))) / rate;
    const double thump = sine(thumpPh) * env(t, 0.002, 0.16 * b.length);
    // Clicks: pebbles and chips, sparse and thinning out.
    const double rateNow = 70 / b.length * fm::exp(-t / (0.5 * b.length));
    if (rng.uniform() < rateNow / rate) {
      click = 0;
      // Wide bands of noise, not ringing tones: stone knocks, glass would ring.
      clickBand.bandpass(std::min(rate * 0.42, rng.range(700, 2400) * std::sqrt(b.pitch)), 1.1,
                         rate);
      clickTau = rng.range(0.0015, 0.004);
      clickAmp = rng.range(0.6, 2.0) * (0.4 + 0.6 * fm::exp(-t / b.length));
    }
    click += 1.0 / rate;
    const double clickV = clickBand.run(noise(rng) * clickAmp * env(click, 0.0003, clickTau));
    s[i] = b.crack * crack + b.body * 3.2 * body + b.thump * thump + b.clicks * clickV;
  }
  highpass(s, rate, 35);
  return s;
}

Samples explodeLarge(int rate, int n) {
  return blast(rate, n, {0xE1, 1.0, 1.0, 0.7, 1.0, 0.9, 0.35});
}
Samples explodeMedium(int rate, int n) {
  return blast(rate, n, {0xE2, 1.5, 0.4, 0.7, 0.9, 0.7, 0.4});
}
// Mostly crack and clicks: a chip shattering, not glass.
Samples explodeSmall(int rate, int n) {
  return blast(rate, n, {0xE3, 2.2, 0.2, 1.0, 0.45, 0.3, 0.8});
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
  // Crunch, a rumble and a thud under the clangs, all above what a small speaker drops: the
  // weight sits between 150 and 600 Hz.
  OnePole lp = OnePole::lowpass(3000, rate);
  Biquad rumble;
  rumble.bandpass(300, 0.8, rate);
  double ph = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    ph += (190 - 70 * fm::clamp01(t / 0.4)) / rate;
    s[i] += lp.lp(noise(rng)) * env(t, 0.002, 0.16) * 0.9 +
            rumble.run(noise(rng)) * env(t, 0.004, 0.45) * 1.6 +
            0.6 * sine(ph) * env(t, 0.005, 0.3);
  }
  highpass(s, rate, 90);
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
    {assets::Sfx::Shot, -14.8, 0, shot},
    {assets::Sfx::Level, -9.0, 0, chime},
    {assets::Sfx::Arc, -8.0, 0, arc},
    {assets::Sfx::ExplodeLarge, -7.0, 3, explodeLarge},
    {assets::Sfx::ExplodeMedium, -9.0, 3, explodeMedium},
    {assets::Sfx::ExplodeSmall, -13.0, 2, explodeSmall},
    {assets::Sfx::Thrust, -8.0, 0, thrust},
    {assets::Sfx::Turn, -1.0, 0, turn},
    {assets::Sfx::Wreck, -6.0, 3, wreck},
    {assets::Sfx::Prize, -10.0, 0, pop},
};

}  // namespace

std::vector<Effect> makeEffects() {
  std::vector<Effect> out;
  for (const Slot& slot : kSlots) {
    const assets::SoundItem& item = assets::Sound(slot.id);
    const int n = sampleCount(item.rate, item.seconds);
    Samples s = slot.make(item.rate, n);
    if (slot.drive > 0) thicken(s, slot.drive);
    fadeEdges(s, item.rate, 0.002, 0.03);
    normalise(s, slot.peakDb);
    if (item.bits == 8) settleTo8Bit(s, item.rate, 0x8B17 + out.size());
    out.push_back({item.file, {item.rate, item.bits, item.extendedFmt}, std::move(s)});
  }
  return out;
}

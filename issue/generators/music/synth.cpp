/*
 * Builds the instruments: each public function fills a vector of doubles from sines or noise, then
 * passes it to Looped or OneShot, which quantise it to signed bytes and set name and volume.
 * Levels inside a wave are only relative, because Quantise scales by the wave's own peak, so the
 * balance between instruments rests on the volume argument. Each call starts afresh, noise
 * included, so equal arguments give equal samples.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vk::music {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kPeak = 118;  // leaves headroom below the 8-bit limit

// A deterministic noise source, so every build writes the same modules.
class Noise {
 public:
  // Steps a linear congruential generator whose unsigned product wraps at 32 bits. The top 24 bits
  // give 0 to just under 2, shifted to the range from -1 up to but not including 1; the low bits
  // are dropped because they repeat with short periods.
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
  }

 private:
  uint32_t state_ = 0x5EED1994u;
};

// Band-limited saw and square by their harmonics, for phase in cycles.
double Saw(double cycles, int harmonics, double rolloff = 1.0) {
  double sum = 0;
  for (int k = 1; k <= harmonics; ++k) sum += std::sin(kTwoPi * k * cycles) / std::pow(k, rolloff);
  return sum;
}

// Only odd harmonics count, so a limit of 11 sums six sines. A limit below half the bytes per
// cycle avoids aliasing: with 32-byte cycles it must stay under 16.
double Square(double cycles, int harmonics) {
  double sum = 0;
  for (int k = 1; k <= harmonics; k += 2) sum += std::sin(kTwoPi * k * cycles) / k;
  return sum;
}

// Scales the largest magnitude to kPeak, so a wave peaking at 2.0 is multiplied by 59. A silent or
// empty wave has peak 0 and skips the division. Odd lengths gain a zero byte because a module
// counts sample lengths in 16-bit words.
std::vector<int8_t> Quantise(const std::vector<double>& wave) {
  double peak = 0;
  for (double v : wave) peak = std::max(peak, std::abs(v));
  std::vector<int8_t> out(wave.size());
  for (size_t i = 0; i < wave.size(); ++i) {
    out[i] = static_cast<int8_t>(std::lround(peak > 0 ? wave[i] * kPeak / peak : 0));
  }
  if (out.size() % 2 != 0) out.push_back(0);
  return out;
}

// Loops the entire sample, so the wave must hold whole cycles and an even number of bytes: a
// padding zero would become part of the loop and click on every pass.
Sample Looped(const char* name, std::vector<double> wave, uint8_t volume) {
  Sample sample;
  sample.name = name;
  sample.data = Quantise(wave);
  sample.volume = volume;
  sample.loopLengthBytes = sample.data.size();
  return sample;
}

Sample OneShot(const char* name, std::vector<double> wave, uint8_t volume) {
  Sample sample;
  sample.name = name;
  sample.data = Quantise(wave);
  sample.volume = volume;
  return sample;
}

// A short fade-in against clicks at the start of a one-shot.
void SoftenAttack(std::vector<double>& wave, size_t samples) {
  // The first value becomes 0 and the rest climb linearly: with 6 samples the factors run 0, 1/6
  // up to 5/6, and the seventh value is untouched. The min keeps a shorter wave in bounds.
  for (size_t i = 0; i < std::min(samples, wave.size()); ++i) {
    wave[i] *= static_cast<double>(i) / static_cast<double>(samples);
  }
}

}  // namespace

Sample ChorusLead() {
  // 128 cycles of the square against 127 of the saw: a slow beating that
  // repeats exactly once per loop.
  constexpr size_t kLength = 128 * 32;
  std::vector<double> wave(kLength);
  for (size_t i = 0; i < kLength; ++i) {
    const double t = static_cast<double>(i) / kLength;
    wave[i] = 0.6 * Square(128 * t, 11) + 0.45 * Saw(127 * t, 10);
  }
  return Looped("lead", wave, 44);
}

Sample SoftFlute() {
  constexpr size_t kLength = 8 * 32;
  std::vector<double> wave(kLength);
  for (size_t i = 0; i < kLength; ++i) {
    const double c = 8.0 * static_cast<double>(i) / kLength;
    wave[i] = std::sin(kTwoPi * c) + 0.18 * std::sin(2 * kTwoPi * c) + 0.07 * std::sin(3 * kTwoPi * c);
  }
  return Looped("flute", wave, 50);
}

Sample TriadPad(bool minor) {
  // Just intonation keeps every voice whole within the loop: 100 root cycles
  // against 120 or 125 for the third and 150 for the fifth, each voice doubled
  // one cycle sharp for width.
  constexpr size_t kLength = 100 * 64;
  const double third = minor ? 120 : 125;
  const std::array<double, 6> voices = {100, 101, third, third + 1, 150, 151};
  std::vector<double> wave(kLength);
  for (size_t i = 0; i < kLength; ++i) {
    const double t = static_cast<double>(i) / kLength;
    double sum = 0;
    // The 1.6 rolloff weakens the upper harmonics faster than a plain saw's 1/k: the sixth has
    // about 0.06 of the fundamental's level instead of 0.17.
    for (double cycles : voices) sum += Saw(cycles * t, 6, 1.6);
    wave[i] = sum;
  }
  return Looped(minor ? "pad minor" : "pad major", wave, 30);
}

Sample PluckedBass() {
  // Twenty cycles whose upper harmonics die away, then a loop on the last.
  constexpr size_t kCycle = 64;
  constexpr size_t kAttackCycles = 20;
  std::vector<double> wave((kAttackCycles + 1) * kCycle);
  for (size_t i = 0; i < wave.size(); ++i) {
    const double cycles = static_cast<double>(i) / kCycle;
    // Age stops at 1 from cycle 20 on, so the last cycle has constant harmonic levels and its end
    // meets its own start. Without the clamp the loop would jump in level at each repeat.
    const double age = std::min(cycles, static_cast<double>(kAttackCycles)) / kAttackCycles;
    double sum = 0;
    for (int k = 1; k <= 14; ++k) sum += std::sin(kTwoPi * k * cycles) / k * std::exp(-age * 0.45 * k);
    wave[i] = sum;
  }
  Sample sample = OneShot("bass", wave, 56);
  // OneShot sets no loop, so it is added here: 64 bytes from byte 1,280, the last of the 1,344.
  // Both values are even, as word-based loop fields need.
  sample.loopStartBytes = kAttackCycles * kCycle;
  sample.loopLengthBytes = kCycle;
  return sample;
}

Sample RoundBass() {
  constexpr size_t kCycle = 64;
  std::vector<double> wave(kCycle);
  for (size_t i = 0; i < kCycle; ++i) {
    const double c = static_cast<double>(i) / kCycle;
    wave[i] = std::sin(kTwoPi * c) + 0.4 * std::sin(2 * kTwoPi * c) + 0.2 * std::sin(3 * kTwoPi * c);
  }
  return Looped("bass", wave, 44);
}

Sample ChipPluck() {
  constexpr size_t kCycle = 64;
  constexpr size_t kLength = 34 * kCycle;
  std::vector<double> wave(kLength);
  for (size_t i = 0; i < kLength; ++i) {
    const double seconds = static_cast<double>(i) / kRateAtC2Hz;
    // The 2,176 bytes last about 0.26 seconds at C2, by which time the envelope is down to roughly
    // 5 percent.
    wave[i] = Square(static_cast<double>(i) / kCycle, 13) * std::exp(-seconds / 0.09);
  }
  SoftenAttack(wave, 6);
  return OneShot("arp", wave, 34);
}

Sample Bell() {
  constexpr size_t kCycle = 32;
  constexpr size_t kLength = 6000;
  struct Partial {
    double ratio, level, decaySeconds;
  };
  constexpr std::array<Partial, 4> kPartials = {
      {{1, 1.0, 0.55}, {2, 0.45, 0.3}, {3.01, 0.2, 0.18}, {5.43, 0.12, 0.08}}};
  std::vector<double> wave(kLength);
  for (size_t i = 0; i < kLength; ++i) {
    const double cycles = static_cast<double>(i) / kCycle;
    const double seconds = static_cast<double>(i) / kRateAtC2Hz;
    double sum = 0;
    for (const Partial& p : kPartials) {
      // Higher partials fade sooner, so the tone starts metallic and ends close to a sine. The
      // ratios 3.01 and 5.43 fit no whole number of times into a cycle, so one cycle could not
      // serve as a loop.
      sum += p.level * std::sin(kTwoPi * p.ratio * cycles) * std::exp(-seconds / p.decaySeconds);
    }
    wave[i] = sum;
  }
  SoftenAttack(wave, 12);
  return OneShot("bell", wave, 62);
}

Sample Kick(double startHz, double endHz, double decaySeconds) {
  // Three decay times bring the envelope down to about 5 percent before the cut; a decay of 0.1
  // seconds gives 2,486 bytes.
  const size_t length = static_cast<size_t>(kRateAtC2Hz * decaySeconds * 3);
  std::vector<double> wave(length);
  double phase = 0;
  for (size_t i = 0; i < length; ++i) {
    const double seconds = static_cast<double>(i) / kRateAtC2Hz;
    const double hz = endHz + (startHz - endHz) * std::exp(-seconds / 0.035);
    // The pitch falls as the sample runs, so phase is summed step by step. Multiplying the current
    // frequency by the elapsed time would give a different, wrongly bent sweep.
    phase += hz / kRateAtC2Hz;
    wave[i] = std::sin(kTwoPi * phase) * std::exp(-seconds / decaySeconds);
  }
  return OneShot("kick", wave, 64);
}

Sample Snare(double toneHz, double noiseDecaySeconds) {
  const size_t length = static_cast<size_t>(kRateAtC2Hz * noiseDecaySeconds * 3.5);
  std::vector<double> wave(length);
  Noise noise;
  double previous = 0;
  for (size_t i = 0; i < length; ++i) {
    const double seconds = static_cast<double>(i) / kRateAtC2Hz;
    const double n = noise.Next();
    const double bright = n - 0.5 * previous;  // tilts the noise upwards
    previous = n;
    // The noise follows the caller's decay while the tone always fades with a 35-millisecond
    // constant, so a longer snare gains hiss and not ring.
    wave[i] = 0.8 * bright * std::exp(-seconds / noiseDecaySeconds) +
              0.6 * std::sin(kTwoPi * toneHz * seconds) * std::exp(-seconds / 0.035);
  }
  return OneShot("snare", wave, 52);
}

Sample HiHat(double decaySeconds) {
  // Times here use the C3 rate, twice that of the other drums, which leaves room for higher
  // frequencies. Clearing the lowest bit makes the length even, so Quantise adds no padding.
  const size_t length = static_cast<size_t>(kRateAtC3Hz * decaySeconds * 4) & ~size_t{1};
  std::vector<double> wave(length);
  Noise noise;
  double previous = 0;
  for (size_t i = 0; i < length; ++i) {
    const double seconds = static_cast<double>(i) / kRateAtC3Hz;
    const double n = noise.Next();
    // The difference of neighbouring noise values cancels slow movement and leaves mostly treble,
    // a stronger tilt than the snare's half-weighted one.
    wave[i] = (n - previous) * std::exp(-seconds / decaySeconds);
    previous = n;
  }
  return OneShot("hihat", wave, 30);
}

}  // namespace vk::music

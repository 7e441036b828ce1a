/*
 * Supplies repeatable randomness in two forms. Random steps a 64-bit state, so its values depend
 * on the order of calls. The noise functions hash lattice coordinates with a seed and keep no
 * state, so a point has the same value whenever it is asked for.
 */
#include "noise.h"

#include <cmath>

namespace vk::art {

namespace {

uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h =
      static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return h;
}

float Lattice(int x, int y, uint32_t seed) {
  // The divisor is 2^24 - 1, so both 0 and 1 can occur.
  return static_cast<float>(Hash(x, y, seed) & 0xFFFFFF) / 16777215.0f;
}

float Fade(float t) {
  // The slope is zero at t = 0 and t = 1, which hides the lattice lines where cells meet.
  return t * t * t * (t * (t * 6 - 15) + 10);
}

}  // namespace

uint64_t Random::Next() {
  // SplitMix64.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

float Random::Uniform() {
  // 24 bits fit a float exactly, so the quotient cannot round up to 1.
  return static_cast<float>(Next() >> 40) / static_cast<float>(1 << 24);
}

float ValueNoise(float x, float y, uint32_t seed) {
  // floor, not a plain cast, keeps the fraction in range below zero: x = -0.5 gives cell -1 and
  // fraction 0.5.
  const int ix = static_cast<int>(std::floor(x));
  const int iy = static_cast<int>(std::floor(y));
  const float fx = Fade(x - static_cast<float>(ix));
  const float fy = Fade(y - static_cast<float>(iy));
  const float top = Lattice(ix, iy, seed) + (Lattice(ix + 1, iy, seed) - Lattice(ix, iy, seed)) * fx;
  const float bottom =
      Lattice(ix, iy + 1, seed) + (Lattice(ix + 1, iy + 1, seed) - Lattice(ix, iy + 1, seed)) * fx;
  return top + (bottom - top) * fy;
}

float FractalNoise(float x, float y, int octaves, float gain, uint32_t seed) {
  float sum = 0, amplitude = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 101u) * amplitude;
    total += amplitude;
    amplitude *= gain;
    x = x * 2.03f + 17.0f;
    y = y * 1.97f - 9.0f;
  }
  // Dividing by the summed amplitudes brings the result back to 0 to 1; at least one octave is
  // needed.
  return sum / total;
}

}  // namespace vk::art

#pragma once
// Deterministic randomness: a seeded generator and smooth value noise, so
// every build paints the same pictures.

#include <cstdint>

namespace vk::art {

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  float Uniform();  // [0, 1)
  float Between(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

 private:
  uint64_t state_;
};

// Value noise in [0, 1] with a lattice step of 1, smooth between points.
float ValueNoise(float x, float y, uint32_t seed);
// Sum of octaves, each of twice the frequency and `gain` the amplitude; in [0, 1].
float FractalNoise(float x, float y, int octaves, float gain, uint32_t seed);

}  // namespace vk::art

#pragma once
// Iterated function systems drawn by the chaos game: a point jumps from map
// to map at random, and the picture shows how often it lands where.

#include <array>
#include <cstdint>
#include <vector>

#include "colour.h"
#include "grid.h"

namespace vk::art {

struct IfsMap {
  std::array<float, 6> affine;  // x' = a x + b y + c, y' = d x + e y + f
  // Shares of the plain result and of the sinusoidal, spherical and swirl bends.
  std::array<float, 4> blend = {1, 0, 0, 0};
  float weight = 1;  // how often the map is chosen
  float colour = 0;  // 0..1 along the gradient
};

struct ChaosView {
  float centreX = 0;
  float centreY = 0;
  float pixelsPerUnit = 120;
  bool flipY = false;
  int iterations = 10'000'000;
  float gamma = 0.45f;
  float glow = 0.6f;  // share of a blurred copy added on top
};

// Light on black: add it to a picture or use it as one.
RgbImage RenderChaosGame(const std::vector<IfsMap>& maps, const Gradient& palette, const ChaosView& view,
                         uint64_t seed);

// Three maps with random coefficients and bends.
std::vector<IfsMap> RandomFlameMaps(uint64_t seed);

}  // namespace vk::art

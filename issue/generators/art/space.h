#pragma once
// Deep space: a nebula, stars and a ringed planet.

#include <cstdint>

#include "grid.h"
#include "raytracer.h"

namespace vk::art {

void PaintNebula(RgbImage& image, uint32_t seed);
void PaintStars(RgbImage& image, uint32_t seed, int count);

struct Planet {
  float centreX;
  float centreY;
  float radius;
  float tilt = 0.35f;  // of the axis and the rings, radians
  Vec3 toSun = Normalised({-0.7f, -0.5f, 0.5f});
  bool rings = true;
};
void PaintPlanet(RgbImage& image, const Planet& planet, uint32_t seed);

}  // namespace vk::art

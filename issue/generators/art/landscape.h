#pragma once
// Mountains around a lake at the low sun: a ray-marched height field with
// light, shadows, snow, reflections on the water and haze.

#include "colour.h"
#include "grid.h"
#include "raytracer.h"

namespace vk::art {

struct LandscapeView {
  Vec3 eye{0, 6, -78};
  Vec3 lookAt{0, 9, 0};
  float fieldOfView = 0.42f;  // half the vertical angle, in radians
  Vec3 toSun = Normalised({0.05f, 0.07f, 1.0f});
  uint32_t seed = 7;
  float sunSize = 1;  // drawn sun disc, 0 for none
};

RgbImage RenderLandscape(const LandscapeView& view, int width, int height);

}  // namespace vk::art

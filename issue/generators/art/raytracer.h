#pragma once
// A small ray tracer: spheres over a tiled floor under a sky with one sun,
// with reflections, hard shadows and haze.

#include <functional>
#include <vector>

#include "colour.h"
#include "grid.h"

namespace vk::art {

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, float k) {
  return {a.x * k, a.y * k, a.z * k};
}
inline float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 Normalised(Vec3 a);

struct Material {
  Rgb colour;
  float reflect = 0;     // share of the reflection in the colour
  float shininess = 40;  // highlight exponent
  float highlight = 0.6f;
};

struct Sphere {
  Vec3 centre;
  float radius;
  Material material;
};

struct Scene {
  std::vector<Sphere> spheres;
  // The floor at y = 0: its colour at (x, z), or none for a scene without one.
  std::function<Rgb(float x, float z)> floor;
  float floorReflect = 0.25f;
  std::function<Rgb(Vec3 direction)> sky;
  Vec3 toSun{0, 1, 0};  // unit vector
  Rgb sunlight{1, 1, 1};
  Rgb ambient{0.2f, 0.2f, 0.25f};
  float hazeDistance = 60;  // beyond it things fade into the sky

  Vec3 eye{0, 1, -5};
  Vec3 lookAt{0, 1, 0};
  float fieldOfView = 0.8f;  // half the vertical angle, in radians
};

// Traces 2 x 2 rays a pixel; the floor and spheres may fill the picture or leave sky.
RgbImage Render(const Scene& scene, int width, int height);

}  // namespace vk::art

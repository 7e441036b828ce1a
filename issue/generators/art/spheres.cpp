/*
 * Sets up a scene of six spheres on a tiled floor at dusk, renders it at screen size and adds a
 * caption. The sky and floor are plain functions that the ray tracer calls for each ray or hit.
 */
#include <cmath>

#include "pictures.h"
#include "raytracer.h"
#include "screen_text.h"
#include "typography.h"

namespace vk::art {

namespace {

// Looked up by height alone. Stops below the horizon matter too, as the haze over the floor takes
// the sky colour of the downward ray.
Rgb EveningSky(Vec3 d) {
  static const Gradient sky{{-0.2f, Hex(0xF0A070)},
                            {0.0f, Hex(0xFFD8A8)},
                            {0.08f, Hex(0xE89C9C)},
                            {0.3f, Hex(0x5A6AB4)},
                            {0.7f, Hex(0x141E50)}};
  return sky(d.y);
}

// Marble tiles: cream and oxblood, with faint veins.
Rgb Tiles(float x, float z) {
  // Tiles are 1.25 units wide. Rounding down rather than toward zero keeps the pattern even across
  // the axes: -0.5 gives -1, 0.5 gives 0.
  const int tile = static_cast<int>(std::floor(x * 0.8f)) + static_cast<int>(std::floor(z * 0.8f));
  const float vein = 0.92f + 0.08f * std::sin(x * 3.1f + std::sin(z * 2.3f) * 2.0f);
  return (tile & 1 ? Hex(0xE8DCC4) : Hex(0x6C1420)) * vein;
}

}  // namespace

PalettedImage PaintSpheres(const Font& font) {
  Scene scene;
  // Every centre is as high as its radius, so each sphere rests on the floor at y = 0.
  scene.spheres = {
      {{0.0f, 1.3f, 0.6f}, 1.3f, {Hex(0xD8E0F0), 0.82f, 120, 0.9f}},
      {{-2.5f, 0.75f, 1.4f}, 0.75f, {Hex(0xD02830), 0.18f, 60, 0.7f}},
      {{2.4f, 0.95f, 1.8f}, 0.95f, {Hex(0x2858D0), 0.28f, 80, 0.8f}},
      {{1.25f, 0.42f, -1.3f}, 0.42f, {Hex(0xF0B030), 0.45f, 90, 0.9f}},
      {{-1.2f, 0.36f, -1.7f}, 0.36f, {Hex(0x30B060), 0.2f, 60, 0.7f}},
      {{-0.2f, 0.22f, -2.3f}, 0.22f, {Hex(0xF0F0F0), 0.6f, 120, 0.9f}},
  };
  scene.floor = Tiles;
  scene.floorReflect = 0.22f;
  scene.sky = EveningSky;
  scene.toSun = Normalised({-0.55f, 0.6f, -0.45f});
  scene.sunlight = Hex(0xFFE8C8);
  scene.ambient = Hex(0x40445C);
  scene.hazeDistance = 32;
  scene.eye = {0.4f, 1.7f, -6.0f};
  scene.lookAt = {0.0f, 0.9f, 0.5f};
  scene.fieldOfView = 0.42f;
  RgbImage image = Render(scene, kScreenWidth, kScreenHeight);
  return WithCaption(image, font, "SUGÁRKÖVETÉS");
}

}  // namespace vk::art

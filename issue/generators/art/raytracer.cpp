/*
 * Renders a scene by casting four rays through each pixel and averaging the colours they bring
 * back. Trace finds the nearest hit, lights it by the sun unless a sphere blocks the way, then
 * calls itself along the mirrored direction. The sky colour serves both as the result of a miss
 * and as the colour that distance fades to. Ray directions and toSun must be unit vectors, because
 * the sphere test relies on it.
 */
#include "raytracer.h"

#include <cmath>
#include <limits>

#include "paint.h"

namespace vk::art {

namespace {

constexpr float kFar = std::numeric_limits<float>::max();
// Depth starts at 0, so a camera ray is followed through at most four reflections.
constexpr int kBounces = 4;

struct Hit {
  float distance = kFar;
  Vec3 point;
  Vec3 normal;
  const Sphere* sphere = nullptr;  // null for the floor
};

// Solves the quadratic for the ray, with the leading coefficient 1 for a unit direction. From z =
// -5 toward a unit sphere at the origin, b = -5, c = 24 and d = 1, so the result is 4. The far
// root counts when the origin is inside; a miss or a sphere behind gives kFar.
float SphereDistance(const Sphere& s, Vec3 origin, Vec3 direction) {
  const Vec3 oc = origin - s.centre;
  const float b = Dot(oc, direction);
  const float c = Dot(oc, oc) - s.radius * s.radius;
  const float d = b * b - c;
  if (d < 0) return kFar;
  const float root = std::sqrt(d);
  if (-b - root > 1e-3f) return -b - root;
  if (-b + root > 1e-3f) return -b + root;
  return kFar;
}

Hit Nearest(const Scene& scene, Vec3 origin, Vec3 direction) {
  Hit hit;
  for (const Sphere& s : scene.spheres) {
    const float t = SphereDistance(s, origin, direction);
    if (t < hit.distance) {
      hit.distance = t;
      hit.sphere = &s;
    }
  }
  // Requiring a downward ray also keeps the division away from zero.
  if (scene.floor && direction.y < 0) {
    const float t = -origin.y / direction.y;
    if (t > 1e-3f && t < hit.distance) {
      hit.distance = t;
      hit.sphere = nullptr;
    }
  }
  if (hit.distance < kFar) {
    hit.point = origin + direction * hit.distance;
    hit.normal = hit.sphere ? Normalised(hit.point - hit.sphere->centre) : Vec3{0, 1, 0};
  }
  return hit;
}

bool Shadowed(const Scene& scene, Vec3 point) {
  for (const Sphere& s : scene.spheres) {
    if (SphereDistance(s, point, scene.toSun) < kFar) return true;
  }
  return false;
}

Rgb Trace(const Scene& scene, Vec3 origin, Vec3 direction, int depth) {
  const Hit hit = Nearest(scene, origin, direction);
  const Rgb sky = scene.sky(direction);
  if (hit.distance == kFar) return sky;

  const Material floorMaterial{scene.floor ? scene.floor(hit.point.x, hit.point.z) : Rgb{},
                               scene.floorReflect, 20, 0.25f};
  const Material& m = hit.sphere ? hit.sphere->material : floorMaterial;
  // Starts secondary rays just off the surface, so rounding can't make them hit the point they
  // leave.
  const Vec3 lifted = hit.point + hit.normal * 1e-3f;
  const float facing = std::max(0.0f, Dot(hit.normal, scene.toSun));
  const float lit = facing > 0 && !Shadowed(scene, lifted) ? 1.0f : 0.0f;
  Rgb colour = m.colour * (scene.ambient + scene.sunlight * (facing * lit));

  const Vec3 mirrored = direction - hit.normal * (2 * Dot(direction, hit.normal));
  if (lit > 0) {
    const float specular = std::pow(std::max(0.0f, Dot(mirrored, scene.toSun)), m.shininess);
    colour = colour + scene.sunlight * (specular * m.highlight);
  }
  if (m.reflect > 0 && depth < kBounces) {
    // Glancing angles reflect more (Schlick's approximation).
    const float cosine = std::max(0.0f, -Dot(direction, hit.normal));
    // With reflect 0.25 this runs from 0.25 seen head-on to 0.25 + 0.75 * 0.35 = 0.51 at a grazing
    // angle.
    const float fresnel = m.reflect + (1 - m.reflect) * std::pow(1 - cosine, 5.0f) * 0.35f;
    colour = Mix(colour, Trace(scene, lifted, mirrored, depth + 1), std::min(fresnel, 1.0f));
  }
  // At exactly hazeDistance the haze is 1 - 1/e, about 63 percent sky.
  const float haze = 1 - std::exp(-hit.distance / scene.hazeDistance);
  return Mix(colour, sky, haze);
}

}  // namespace

Vec3 Normalised(Vec3 a) {
  return a * (1.0f / std::sqrt(Dot(a, a)));
}

RgbImage Render(const Scene& scene, int width, int height) {
  const Vec3 forward = Normalised(scene.lookAt - scene.eye);
  // Looking straight up or down would make this cross product zero, which can't be normalised.
  const Vec3 right = Normalised(Cross(Vec3{0, 1, 0}, forward));
  const Vec3 up = Cross(forward, right);
  const float halfHeight = std::tan(scene.fieldOfView);
  const float pixel = 2 * halfHeight / static_cast<float>(height);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  RgbImage image(width, height);
  FillImage(image, [&](int x, int y) {
    Rgb sum;
    for (int s = 0; s < 4; ++s) {
      // The samples sit at 0.25 and 0.75 of the pixel each way: s % 2 picks the column, s / 2 the
      // row.
      const float u = (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s % 2) - w * 0.5f) * pixel;
      const float v = (h * 0.5f - static_cast<float>(y) - 0.25f - 0.5f * static_cast<float>(s / 2)) * pixel;
      sum = sum + Trace(scene, scene.eye, Normalised(forward + right * u + up * v), 0);
    }
    return Clamped(sum * 0.25f);
  });
  return image;
}

}  // namespace vk::art

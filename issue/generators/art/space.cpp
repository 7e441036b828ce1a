/*
 * Paints a sky in layers over one image: the nebula sets every pixel, the stars are blended on it,
 * and the planet then covers both, so they must run in that order. The same seed repeats the same
 * picture. The planet is computed pixel by pixel in units of its radius, with its rings split into
 * a part behind the disc and a part in front.
 */
#include "space.h"

#include <cmath>
#include <numbers>

#include "noise.h"
#include "paint.h"
#include "shapes.h"

namespace vk::art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Ring density by distance from the planet's centre (in radii): bands and gaps.
float RingDensity(float distance, uint32_t seed) {
  if (distance < 1.35f || distance > 2.25f) return 0;
  const float bands = 0.55f + 0.45f * ValueNoise(distance * 38, 0.5f, seed);
  // Zero at 1.78 radii and back to full within 0.02 on either side, which leaves one dark gap.
  const float gap = Smoothstep(0.0f, 0.02f, std::abs(distance - 1.78f));
  const float edges = Smoothstep(1.35f, 1.42f, distance) * Smoothstep(2.25f, 2.15f, distance);
  return bands * gap * edges * 0.9f;
}

}  // namespace

void PaintNebula(RgbImage& image, uint32_t seed) {
  FillImage(image, [&](int x, int y) {
    const float fx = static_cast<float>(x) / 240, fy = static_cast<float>(y) / 240;
    const float a = FractalNoise(fx, fy, 6, 0.55f, seed);
    const float b = FractalNoise(fx * 1.7f + 5, fy * 1.7f, 5, 0.5f, seed + 17);
    const float cloud = Smoothstep(0.45f, 0.85f, a);
    const float dust = Smoothstep(0.5f, 0.8f, b);
    Rgb colour = Mix(Hex(0x020208), Hex(0x0A0628), static_cast<float>(y) / 480);
    colour = colour + Mix(Hex(0x501868), Hex(0x1850A0), dust) * (cloud * 0.75f);
    colour = colour + Hex(0x20A0B0) * (cloud * dust * 0.35f);
    return colour;
  });
}

void PaintStars(RgbImage& image, uint32_t seed, int count) {
  Random random(seed);
  Mask small(image.width, image.height), large(image.width, image.height);
  for (int i = 0; i < count; ++i) {
    const Vec2 at{random.Between(0, static_cast<float>(image.width)),
                  random.Between(0, static_cast<float>(image.height))};
    // The sixth power keeps most stars tiny: a draw of 0.5 gives 0.016, and it takes one above
    // about 0.82 to reach the large mask.
    const float size = std::pow(random.Uniform(), 6.0f);
    FillCircle(size > 0.3f ? large : small, at, 0.35f + size * 1.6f);
  }
  // The halo goes on first so that the white cores stay sharp on top of it.
  Paint(image, Blurred(large, 4), 0, 0, Hex(0x90B0FF), 0.8f);
  Paint(image, large, 0, 0, Hex(0xFFFFFF));
  Paint(image, small, 0, 0, Hex(0xD8E0FF), 0.9f);
}

void PaintPlanet(RgbImage& image, const Planet& planet, uint32_t seed) {
  static const Gradient bands{{0.0f, Hex(0xE8C898)}, {0.2f, Hex(0xB07848)},  {0.35f, Hex(0xF0E0C0)},
                              {0.5f, Hex(0xC89060)}, {0.62f, Hex(0x8C5838)}, {0.78f, Hex(0xE8D0A8)},
                              {1.0f, Hex(0xA06840)}};
  const float r = planet.radius;
  const float c = std::cos(planet.tilt), s = std::sin(planet.tilt);
  // The spin axis, tilted in the picture plane and leaning toward the eye a
  // little, so the rings show as a flat ellipse.
  const Vec3 spinAxis = Normalised(Vec3{-s, c, 0} * 0.95f + Vec3{0, 0, 0.3f});
  // Lies in the ring plane and square to the line of sight; the tint of the rings varies along it.
  const Vec3 across = Normalised(Cross(spinAxis, Vec3{0, 0, 1}));
  // Must stay above the rings' outer radius of 2.25, or the square painted below would clip them.
  const float reach = planet.rings ? 2.3f * r : r + 20;
  // Runs twice for a pixel. With front false it adds only the ring behind the planet; with front
  // true it draws the disc over that, then the nearer ring over the disc.
  const auto shade = [&](int x, int y, Rgb base, bool front) {
    const float dx = (static_cast<float>(x) + 0.5f - planet.centreX) / r;
    // Picture rows grow downward, so a toSun with negative y lights the planet from above.
    const float dy = (static_cast<float>(y) + 0.5f - planet.centreY) / r;
    const float d2 = dx * dx + dy * dy;
    Rgb colour = base;
    const auto ring = [&]() {
      if (!planet.rings) return;
      // The ring plane, seen along the depth axis: where does it cross this pixel?
      const Vec3 flat{dx, dy, 0};
      // Solves Dot(p, spinAxis) = 0 for the depth. The axis has a z of about 0.3 whatever the
      // tilt, so this never divides by zero.
      const float depth = -Dot(flat, spinAxis) / spinAxis.z;
      const Vec3 p{dx, dy, depth};
      // Outside the disc nothing can hide the ring, so the surface is put deeper than any visible
      // ring point and the front pass draws it.
      const float surface = d2 < 1 ? std::sqrt(1 - d2) : -10.0f;
      const bool inFront = depth > surface;
      if (front != inFront) return;
      const float distance = std::sqrt(Dot(p, p));
      const float density = RingDensity(distance, seed);
      if (density <= 0) return;
      const float along = Dot(p, across) / distance;
      const Rgb tint = Mix(Hex(0xC8B090), Hex(0xF0E4D0), 0.5f + 0.5f * along);
      // The planet's shadow on the rings: the way to the sun passes through it.
      const float towardSun = Dot(p, planet.toSun);
      const Vec3 offAxis = p - planet.toSun * towardSun;
      // The shadow is a cylinder one radius wide, stretching away from the sun. A point at -1.5 *
      // toSun has towardSun = -1.5 and no offset, so it is dark.
      const bool shadowed = towardSun < 0 && Dot(offAxis, offAxis) < 1;
      colour = Mix(colour, tint * (shadowed ? 0.25f : 0.95f), density);
    };
    if (!front) ring();
    if (front && d2 < 1.0f) {
      const Vec3 n{dx, dy, std::sqrt(1 - d2)};
      // Latitude along the tilted axis, bent by turbulence.
      const float latitude = Dot(n, spinAxis);
      const float longitude = std::atan2(n.x * c + n.y * s, n.z) / kPi;
      // Centred near zero, so the turbulence shifts the bands both ways, by a few hundredths of
      // the gradient.
      const float swirl = FractalNoise(longitude * 3, latitude * 9, 5, 0.55f, seed) - 0.5f;
      const Rgb albedo = bands(std::clamp(latitude * 0.5f + 0.5f + swirl * 0.08f, 0.0f, 1.0f));
      const float light = std::max(0.0f, Dot(n, planet.toSun));
      // Nothing at the middle of the disc, where n.z is 1, rising steeply to 1 at the limb for a
      // bluish rim.
      const float edge = std::pow(1 - n.z, 3.0f);
      Rgb lit = albedo * (0.04f + 1.05f * light) + Hex(0x6080FF) * (edge * (0.2f + 0.8f * light) * 0.6f);
      // Soft limb so the disc does not look cut out.
      colour = Mix(colour, lit, Smoothstep(1.0f, 0.985f, d2));
    }
    if (front) ring();
    return colour;
  };
  const int x0 = std::max(0, static_cast<int>(planet.centreX - reach));
  const int x1 = std::min(image.width, static_cast<int>(planet.centreX + reach));
  const int y0 = std::max(0, static_cast<int>(planet.centreY - reach));
  const int y1 = std::min(image.height, static_cast<int>(planet.centreY + reach));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      Rgb& pixel = image.At(x, y);
      pixel = shade(x, y, shade(x, y, pixel, false), true);
    }
  }
}

}  // namespace vk::art

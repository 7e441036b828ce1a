/*
 * Renders mountains round a lake by casting rays over a height field made from noise.
 * RenderLandscape builds the field once from the view's seed, then sends two rays per pixel
 * through Trace, which settles on ground, water or sky. Water sends one mirrored ray back into
 * Trace, and Ground marches another toward the sun to find shadows. Both surfaces fade into the
 * horizon's colour with distance. The field does not change after its constructor, so pixels do
 * not depend on each other.
 */
#include "landscape.h"

#include <cmath>
#include <vector>

#include "noise.h"
#include "paint.h"
#include "pictures.h"
#include "screen_text.h"
#include "typography.h"

namespace vk::art {

namespace {

constexpr int kGridSize = 512;
constexpr float kWorldSize = 240;  // the grid spans [-120, 120] in x and z
constexpr float kCell = kWorldSize / kGridSize;
constexpr float kWaterLevel = 0.0f;

class HeightField {
 public:
  explicit HeightField(uint32_t seed)
      : heights_(static_cast<size_t>(kGridSize) * kGridSize), normals_(heights_.size()) {
    for (int j = 0; j < kGridSize; ++j) {
      for (int i = 0; i < kGridSize; ++i) {
        const float x = static_cast<float>(i) * kCell - kWorldSize / 2;
        const float z = static_cast<float>(j) * kCell - kWorldSize / 2;
        // Ridged noise for crests; low in a valley along the view axis so the
        // lake opens in front of the eye.
        float ridges = 0, amplitude = 1, frequency = 0.018f;
        for (int o = 0; o < 6; ++o) {
          // Folds the noise so that its middle value becomes a crest: 0.5 gives 1, while 0 and 1
          // give 0. Squaring then narrows the crests.
          const float n = 1 - std::abs(ValueNoise(x * frequency, z * frequency, seed + o) * 2 - 1);
          ridges += n * n * amplitude;
          amplitude *= 0.5f;
          frequency *= 2.1f;
        }
        // Zero within 10 units of a winding line near x = 0, and also wherever z is below -70; it
        // reaches 1 beyond 70 units from the line once z passes 40.
        const float valley =
            Smoothstep(10, 70, std::abs(x - 8 * std::sin(z * 0.02f))) * Smoothstep(-70, 40, z);
        const float rise = 0.55f + 0.45f * Smoothstep(-20, 100, z);
        // The valley keeps a fifth of the height, and 5.5 is taken off everywhere. With ridges at
        // 1 and rise at 0.55, the valley floor is 3.74 - 5.5 = -1.76, under water, and open land
        // is 13.2.
        heights_[static_cast<size_t>(j) * kGridSize + i] =
            (ridges * 34 * rise) * (0.2f + 0.8f * valley) - 5.5f;
      }
    }
    // Normals on the grid, blended between its points, so the light does not
    // show the grid's cells.
    for (int j = 0; j < kGridSize; ++j) {
      for (int i = 0; i < kGridSize; ++i) {
        const auto h = [&](int a, int b) {
          return heights_[static_cast<size_t>(std::clamp(b, 0, kGridSize - 1)) * kGridSize +
                          std::clamp(a, 0, kGridSize - 1)];
        };
        // Takes the slope from the neighbours on both sides, so all heights must be filled in
        // first. The clamped indices repeat the border instead of reading outside the grid.
        normals_[static_cast<size_t>(j) * kGridSize + i] =
            Normalised({h(i - 1, j) - h(i + 1, j), 2 * kCell, h(i, j - 1) - h(i, j + 1)});
      }
    }
  }

  float At(float x, float z) const { return Blend(heights_, x, z); }
  // Blending unit vectors shortens them, so the result is brought back to length 1 for the
  // lighting.
  Vec3 Normal(float x, float z) const { return Normalised(Blend(normals_, x, z)); }

 private:
  template <typename T>
  static T Blend(const std::vector<T>& grid, float x, float z) {
    // Stopping just short of 511 keeps i + 1 inside the grid. Points beyond the world's edge take
    // the border's value.
    const float gx = std::clamp((x + kWorldSize / 2) / kCell, 0.0f, kGridSize - 1.001f);
    const float gz = std::clamp((z + kWorldSize / 2) / kCell, 0.0f, kGridSize - 1.001f);
    const int i = static_cast<int>(gx), j = static_cast<int>(gz);
    const float tx = gx - static_cast<float>(i), tz = gz - static_cast<float>(j);
    const auto g = [&](int a, int b) { return grid[static_cast<size_t>(b) * kGridSize + a]; };
    const T top = g(i, j) + (g(i + 1, j) - g(i, j)) * tx;
    const T bottom = g(i, j + 1) + (g(i + 1, j + 1) - g(i, j + 1)) * tx;
    return top + (bottom - top) * tz;
  }

  std::vector<float> heights_;
  std::vector<Vec3> normals_;
};

// Distance along the ray to the terrain, or a negative value for none.
float March(const HeightField& field, Vec3 origin, Vec3 direction, float far) {
  // If the first sample is already underground, the gap of 0 makes the interpolation return 0.5,
  // the starting distance.
  float t = 0.5f, previousT = t, previousGap = 0;
  for (int step = 0; step < 400 && t < far; ++step) {
    const Vec3 p = origin + direction * t;
    const float gap = p.y - field.At(p.x, p.z);
    if (gap < 0) {
      // Interpolate between the last two samples for a clean silhouette.
      return previousT + (t - previousT) * previousGap / (previousGap - gap);
    }
    previousT = t;
    previousGap = gap;
    // The gap is measured straight down, and a slope may be nearer sideways, so only 0.4 of it is
    // used. The 2 percent minimum keeps the ray moving near the surface: at t = 100 a gap of 1
    // steps 2, a gap of 10 steps 4.
    t += std::max(0.02f * t, gap * 0.4f);
  }
  return -1;
}

Rgb Sky(const LandscapeView& view, Vec3 d) {
  static const Gradient sky{{-0.05f, Hex(0xF8B070)},
                            {0.02f, Hex(0xF8C890)},
                            {0.1f, Hex(0xD08890)},
                            {0.25f, Hex(0x5860A0)},
                            {0.6f, Hex(0x18204C)}};
  Rgb colour = sky(d.y);
  const float toward = std::max(0.0f, Dot(d, view.toSun));
  colour = colour + Hex(0xFFB060) * (std::pow(toward, 12.0f) * 0.5f);
  if (view.sunSize > 0)
    colour = colour + Hex(0xFFF0C0) * Smoothstep(0.9996f - 0.0003f * view.sunSize, 0.9998f, toward);
  // The limit keeps the distance to the cloud plane from growing without bound near the horizon;
  // at 0.01 it is already 4000. The clouds fade in from there, so no edge shows.
  if (d.y > 0.01f) {
    // Clouds on a high plane, lit from below by the sun.
    const float reach = 40 / d.y;
    const float cx = d.x * reach, cz = d.z * reach;
    const float cloud =
        Smoothstep(0.52f, 0.8f, FractalNoise(cx * 0.004f, cz * 0.012f, 5, 0.55f, view.seed + 50));
    const Rgb lit = Mix(Hex(0x6A4A70), Hex(0xFFA888), std::pow(toward, 3.0f));
    colour = Mix(colour, lit, cloud * Smoothstep(0.01f, 0.12f, d.y) * 0.85f);
  }
  return colour;
}

Rgb Ground(const HeightField& field, const LandscapeView& view, Vec3 p) {
  const Vec3 n = field.Normal(p.x, p.z);
  const float slope = 1 - n.y;
  const float rockiness = Smoothstep(0.18f, 0.42f, slope);
  const float grain = ValueNoise(p.x * 0.7f, p.z * 0.7f, view.seed + 9);
  const Rgb grass = Mix(Hex(0x2E5A1E), Hex(0x5A7A2A), grain);
  const Rgb rock = Mix(Hex(0x5A4A40), Hex(0x8C7C6C), grain);
  Rgb albedo = Mix(grass, rock, rockiness);
  // Snow starts between 13 and 17 units up and thickens over the next 2; steep faces stay bare.
  const float snowLine = 13 + 4 * ValueNoise(p.x * 0.1f, p.z * 0.1f, view.seed + 3);
  albedo = Mix(albedo, Hex(0xF4F4FF),
               Smoothstep(snowLine, snowLine + 2, p.y) * (1 - Smoothstep(0.5f, 0.7f, slope)));
  albedo = Mix(albedo, Hex(0x8C8460), Smoothstep(0.8f, 0.0f, p.y - kWaterLevel));  // shore sand

  const float facing = std::max(0.0f, Dot(n, view.toSun));
  // The start is lifted a little so that the ground does not shadow itself. A hit within 150 units
  // removes the sunlight only, and the sky's light remains.
  const bool shadowed = March(field, p + Vec3{0, 0.05f, 0}, view.toSun, 150) > 0;
  const Rgb sun = Hex(0xFFC890) * (shadowed ? 0.0f : facing * 1.25f);
  const Rgb skyLight = Hex(0x50587C) * (0.5f + 0.5f * n.y);
  return albedo * (sun + skyLight);
}

Rgb Haze(const LandscapeView& view, Rgb colour, Vec3 d, float distance) {
  // About 28 percent haze at a distance of 100 and 58 percent at 260.
  const float amount = 1 - std::exp(-distance / 300);
  return Mix(colour, Sky(view, Vec3{d.x, 0.02f, d.z}), amount);
}

Rgb Trace(const HeightField& field, const LandscapeView& view, Vec3 origin, Vec3 d, bool reflected) {
  constexpr float kFar = 260;
  // Only a falling ray can meet the water from above; the test also avoids dividing by zero for a
  // level one.
  const float toWater = d.y < 0 ? (kWaterLevel - origin.y) / d.y : -1;
  const float toGround = March(field, origin, d, kFar);
  if (toGround > 0 && (toWater < 0 || toGround < toWater)) {
    return Haze(view, Ground(field, view, origin + d * toGround), d, toGround);
  }
  // The reflected flag ends the recursion after one bounce: a mirrored ray that finds no ground
  // gets the sky.
  if (toWater > 0 && toWater < kFar && !reflected) {
    const Vec3 p = origin + d * toWater;
    // Ripples: a bent normal from two noise layers.
    const float rx = ValueNoise(p.x * 0.9f, p.z * 3.0f, view.seed + 21) - 0.5f;
    const float rz = ValueNoise(p.x * 1.3f + 40, p.z * 4.0f, view.seed + 22) - 0.5f;
    const Vec3 n = Normalised({rx * 0.035f, 1, rz * 0.05f});
    const Vec3 mirrored = d - n * (2 * Dot(d, n));
    // Looking straight down reflects 35 percent, and a grazing ray nearly everything. The dot
    // product is negated because the ray points into the surface.
    const float fresnel = 0.35f + 0.65f * std::pow(1 - std::max(0.0f, -Dot(d, n)), 4.0f);
    const Rgb deep = Hex(0x0A2030);
    // The bent normal can tip the mirrored ray below the surface, so its height is made positive.
    const Rgb seen = Trace(field, view, p + Vec3{0, 0.01f, 0},
                           Normalised({mirrored.x, std::abs(mirrored.y), mirrored.z}), true);
    return Haze(view, Mix(deep, seen, fresnel), d, toWater);
  }
  return Sky(view, d);
}

}  // namespace

RgbImage RenderLandscape(const LandscapeView& view, int width, int height) {
  const HeightField field(view.seed);
  const Vec3 forward = Normalised(view.lookAt - view.eye);
  // Needs a view that is not straight up or down, where this cross product would be zero.
  const Vec3 right = Normalised(Cross(Vec3{0, 1, 0}, forward));
  const Vec3 up = Cross(forward, right);
  // The field of view is half the vertical angle, in radians, hence the factor 2.
  const float pixel = 2 * std::tan(view.fieldOfView) / static_cast<float>(height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  RgbImage image(width, height);
  FillImage(image, [&](int x, int y) {
    Rgb sum;
    for (int s = 0; s < 2; ++s) {
      // The two samples sit at 0.25 and 0.75 in both directions, on the pixel's diagonal, which
      // softens edges either way.
      const float u = (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s) - w / 2) * pixel;
      const float v = (h / 2 - static_cast<float>(y) - 0.25f - 0.5f * static_cast<float>(s)) * pixel;
      sum = sum + Trace(field, view, view.eye, Normalised(forward + right * u + up * v), false);
    }
    return Clamped(sum * 0.5f);
  });
  return image;
}

PalettedImage PaintLandscape(const Font& font) {
  RgbImage image = RenderLandscape(LandscapeView{}, kScreenWidth, kScreenHeight);
  return WithCaption(image, font, "TÁJ");
}

}  // namespace vk::art

/*
 * Draws an iterated function system as a density picture. One point is thrown through randomly
 * picked maps, and each landing is counted in a grid finer than the screen, together with a hue
 * that the point carries along. The counts then become brightness on a log scale, the mean hue
 * picks the colour, and a blurred copy is added as glow. The random draws come in a fixed order
 * from one seeded source, so adding or moving a draw changes the picture a seed gives.
 */
#include "chaos_game.h"

#include <cmath>

#include "noise.h"
#include "paint.h"
#include "pictures.h"
#include "shapes.h"

namespace vk::art {

namespace {

Vec2 Apply(const IfsMap& m, Vec2 p) {
  const float x = m.affine[0] * p.x + m.affine[1] * p.y + m.affine[2];
  const float y = m.affine[3] * p.x + m.affine[4] * p.y + m.affine[5];
  // The small term keeps the spherical division below finite when a point lands on the origin.
  const float r2 = x * x + y * y + 1e-6f;
  Vec2 out{x * m.blend[0], y * m.blend[0]};
  if (m.blend[1] != 0) out = out + Vec2{std::sin(x), std::sin(y)} * m.blend[1];
  if (m.blend[2] != 0) out = out + Vec2{x / r2, y / r2} * m.blend[2];
  if (m.blend[3] != 0) {
    const float s = std::sin(r2), c = std::cos(r2);
    out = out + Vec2{x * s - y * c, x * c + y * s} * m.blend[3];
  }
  return out;
}

}  // namespace

RgbImage RenderChaosGame(const std::vector<IfsMap>& maps, const Gradient& palette, const ChaosView& view,
                         uint64_t seed) {
  float totalWeight = 0;
  for (const IfsMap& m : maps) totalWeight += m.weight;
  constexpr int kScale = 2;  // histogram cells per pixel side
  const int w = kScreenWidth * kScale, h = kScreenHeight * kScale;
  const float cellsPerUnit = view.pixelsPerUnit * kScale;
  std::vector<float> hits(static_cast<size_t>(w) * h), hue(hits.size());
  Random random(seed);
  Vec2 p{random.Between(-1, 1), random.Between(-1, 1)};
  float colour = 0.5f;
  for (int i = 0; i < view.iterations; ++i) {
    // Weights need not sum to 1. With 0.01, 0.85, 0.07 and 0.07, a pick of 0.5 drops to 0.49 past
    // the first map and stops at the second. The last map takes whatever rounding leaves over.
    float pick = random.Uniform() * totalWeight;
    size_t k = 0;
    while (k + 1 < maps.size() && pick > maps[k].weight) pick -= maps[k++].weight;
    p = Apply(maps[k], p);
    colour = (colour + maps[k].colour) * 0.5f;
    if (i < 20) continue;  // the point has not settled on the attractor yet
    const float sy = view.flipY ? view.centreY - p.y : p.y - view.centreY;
    const int x = static_cast<int>((p.x - view.centreX) * cellsPerUnit + static_cast<float>(w) / 2);
    const int y = static_cast<int>(sy * cellsPerUnit + static_cast<float>(h) / 2);
    if (x < 0 || y < 0 || x >= w || y >= h) continue;
    const size_t at = static_cast<size_t>(y) * w + x;
    hits[at] += 1;
    hue[at] += colour;
  }
  // Starting at 1 keeps log(most + 1) above zero even when nothing landed in view.
  float most = 1;
  for (float n : hits) most = std::max(most, n);
  RgbImage image(kScreenWidth, kScreenHeight);
  FillImage(image, [&](int x, int y) {
    Rgb sum;
    for (int s = 0; s < kScale * kScale; ++s) {
      const size_t at = static_cast<size_t>(y * kScale + s / kScale) * w + x * kScale + s % kScale;
      if (hits[at] == 0) continue;
      // With a fullest cell of 999 hits, a cell with 9 gets log 10 / log 1000, a third, where a
      // linear scale would leave it almost black.
      const float density = std::log(hits[at] + 1) / std::log(most + 1);
      sum = sum + palette(hue[at] / hits[at]) * std::pow(density, view.gamma);
    }
    return sum * (1.0f / (kScale * kScale));
  });
  const RgbImage glow = Blurred(image, 6);
  for (size_t i = 0; i < image.cells.size(); ++i) image.cells[i] = image.cells[i] + glow.cells[i] * view.glow;
  return image;
}

std::vector<IfsMap> RandomFlameMaps(uint64_t seed) {
  Random random(seed);
  std::vector<IfsMap> maps(3);
  for (size_t i = 0; i < maps.size(); ++i) {
    IfsMap& m = maps[i];
    for (float& a : m.affine) a = random.Between(-1.0f, 1.0f);
    float total = 0;
    for (float& b : m.blend) total += (b = random.Uniform() < 0.5f ? random.Uniform() : 0.0f);
    // With no bend switched on the map falls back to its plain result, which also avoids dividing
    // by zero below.
    if (total == 0) m.blend[0] = total = 1;
    for (float& b : m.blend) b /= total;
    m.weight = random.Between(0.3f, 1.0f);
    m.colour = static_cast<float>(i) / static_cast<float>(maps.size() - 1);
  }
  return maps;
}

}  // namespace vk::art

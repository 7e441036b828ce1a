/*
 * Blurs, grows and subtracts coverage masks, the steps behind shadows, glows and rims. Each
 * function returns a new mask or image and leaves its input unchanged. Blurring runs box passes
 * along rows and columns in turn, with one template serving both masks and colours.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>

namespace vk::art {

namespace {

// One box pass along rows (stride 1) or columns, with edges held at zero.
template <typename T>
void BoxPass(std::vector<T>& cells, int count, int length, int step, int lineStep, int radius) {
  // The pass writes back into cells, so the unblurred values are kept here for the moving sum.
  std::vector<T> line(length);
  const float scale = 1.0f / static_cast<float>(2 * radius + 1);
  for (int l = 0; l < count; ++l) {
    const size_t base = static_cast<size_t>(l) * lineStep;
    for (int i = 0; i < length; ++i) line[i] = cells[base + static_cast<size_t>(i) * step];
    T sum{};
    // Starts the sum with the right half of the window around cell 0. Each step then adds one cell
    // and drops one, so the cost does not grow with the radius.
    for (int i = 0; i <= std::min(radius, length - 1); ++i) sum = sum + line[i];
    for (int i = 0; i < length; ++i) {
      cells[base + static_cast<size_t>(i) * step] = sum * scale;
      const int enter = i + radius + 1;
      const int leave = i - radius;
      if (enter < length) sum = sum + line[enter];
      if (leave >= 0) sum = sum - line[leave];
    }
  }
}

template <typename T>
void BlurCells(std::vector<T>& cells, int width, int height, int radius) {
  if (radius <= 0) return;
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(cells, height, width, 1, width, radius);
    BoxPass(cells, width, height, width, 1, radius);
  }
}

}  // namespace

Mask Blurred(const Mask& mask, int radius) {
  Mask out = mask;
  // Three passes widen the result, so each uses half the radius: 10 becomes 5. The lower bound of
  // 1 means even radius 0 blurs a little.
  BlurCells(out.cells, out.width, out.height, std::max(1, radius / 2));
  return out;
}

RgbImage Blurred(const RgbImage& image, int radius) {
  RgbImage out = image;
  BlurCells(out.cells, out.width, out.height, std::max(1, radius / 2));
  return out;
}

Mask Grown(const Mask& mask, int radius) {
  Mask out(mask.width, mask.height);
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      const float cover = mask.At(x, y);
      if (cover <= 0.0f) continue;
      for (int oy = -radius - 1; oy <= radius + 1; ++oy) {
        for (int ox = -radius - 1; ox <= radius + 1; ++ox) {
          if (!out.Contains(x + ox, y + oy)) continue;
          const float distance = std::sqrt(static_cast<float>(ox * ox + oy * oy));
          // Gives the brush a soft edge: with radius 2, full cover reaches distance 1.5, distance
          // 2 gets half and 2.5 gets none.
          const float reach = std::clamp(static_cast<float>(radius) + 0.5f - distance, 0.0f, 1.0f) * cover;
          float& target = out.At(x + ox, y + oy);
          // The maximum, not a sum, keeps overlapping brush marks from exceeding the source
          // coverage.
          target = std::max(target, reach);
        }
      }
    }
  }
  return out;
}

Mask Without(const Mask& a, const Mask& b) {
  Mask out = a;
  // Both masks must have the same size, as the cells are paired by index.
  for (size_t i = 0; i < out.cells.size(); ++i) out.cells[i] = std::max(0.0f, a.cells[i] - b.cells[i]);
  return out;
}

}  // namespace vk::art

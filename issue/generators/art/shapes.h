/*
 * Turns a distance function into soft-edged coverage in a mask. DrawShape evaluates the function
 * at each pixel centre within the given bounds and merges the result into what the mask already
 * holds, so shapes build up or carve each other in call order. The named fill functions supply the
 * bounds and the distance.
 */
#pragma once
// Anti-aliased shapes drawn into coverage masks from their signed distance
// (in pixels, negative inside).

#include <algorithm>
#include <cmath>
#include <span>

#include "grid.h"

namespace vk::art {

struct Vec2 {
  float x = 0;
  float y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float k) {
  return {a.x * k, a.y * k};
}
inline float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
inline float Length(Vec2 a) {
  return std::sqrt(Dot(a, a));
}

float CircleDistance(Vec2 p, Vec2 centre, float radius);
float CapsuleDistance(Vec2 p, Vec2 a, Vec2 b, float radius);
float BoxDistance(Vec2 p, Vec2 topLeft, Vec2 bottomRight, float cornerRadius);
float PolygonDistance(Vec2 p, std::span<const Vec2> corners);

enum class Brush { kAdd, kCut };

// Draws the shape over the pixels whose centres lie in [x0, x1) x [y0, y1).
template <typename Distance>
void DrawShape(Mask& mask, int x0, int y0, int x1, int y1, Distance distance, Brush brush = Brush::kAdd) {
  // Shapes may lie partly or wholly off the mask; an empty range draws nothing.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, mask.width);
  y1 = std::min(y1, mask.height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float d = distance(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      // An edge through the pixel centre gives 0.5; half a pixel inside gives 1, half a pixel
      // outside 0.
      const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
      float& cell = mask.At(x, y);
      // Taking the maximum keeps overlapping shapes within 1 and leaves an edge drawn twice
      // unchanged. Cutting lowers the cell to at most the uncovered share.
      cell = brush == Brush::kAdd ? std::max(cell, cover) : std::min(cell, 1.0f - cover);
    }
  }
}

void FillCircle(Mask& mask, Vec2 centre, float radius, Brush brush = Brush::kAdd);
void FillEllipse(Mask& mask, Vec2 centre, float radiusX, float radiusY, Brush brush = Brush::kAdd);
void DrawLine(Mask& mask, Vec2 a, Vec2 b, float thickness, Brush brush = Brush::kAdd);
void FillBox(Mask& mask, Vec2 topLeft, Vec2 bottomRight, float cornerRadius = 0, Brush brush = Brush::kAdd);
void FillPolygon(Mask& mask, std::span<const Vec2> corners, Brush brush = Brush::kAdd);

}  // namespace vk::art

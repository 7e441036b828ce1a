/*
 * Computes signed distances to simple shapes and fills masks with them. Each fill function works
 * out a bounding box, widened by a pixel so the soft edge isn't cut off, and hands DrawShape a
 * lambda that measures the distance at a pixel centre.
 */
#include "shapes.h"

#include <limits>

namespace vk::art {

namespace {

int Floor(float v) {
  return static_cast<int>(std::floor(v));
}
int Ceil(float v) {
  return static_cast<int>(std::ceil(v));
}

}  // namespace

float CircleDistance(Vec2 p, Vec2 centre, float radius) {
  return Length(p - centre) - radius;
}

float CapsuleDistance(Vec2 p, Vec2 a, Vec2 b, float radius) {
  const Vec2 pa = p - a;
  const Vec2 ba = b - a;
  // The nearest point on the segment, as a share of its length. Equal ends give 0, which turns the
  // capsule into a circle instead of dividing by zero.
  const float along = Dot(ba, ba) > 0 ? std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f) : 0.0f;
  return Length(pa - ba * along) - radius;
}

float BoxDistance(Vec2 p, Vec2 topLeft, Vec2 bottomRight, float cornerRadius) {
  const Vec2 centre = (topLeft + bottomRight) * 0.5f;
  const Vec2 half = (bottomRight - topLeft) * 0.5f;
  // Measured from the box shrunk by the corner radius, which is taken off again at the end. In a
  // 10 x 10 box with radius 2, the middle has q = (-3, -3) and a distance of -3 - 2 = -5.
  const Vec2 q{std::abs(p.x - centre.x) - half.x + cornerRadius,
               std::abs(p.y - centre.y) - half.y + cornerRadius};
  const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
}

float PolygonDistance(Vec2 p, std::span<const Vec2> corners) {
  float nearest = std::numeric_limits<float>::max();
  bool inside = false;
  for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const Vec2 a = corners[j];
    const Vec2 b = corners[i];
    nearest = std::min(nearest, CapsuleDistance(p, a, b, 0));
    // Each edge crossed to the right of p flips the state. The uneven comparison counts a shared
    // corner once and skips level edges, whose division would be by zero.
    if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
  }
  return inside ? -nearest : nearest;
}

void FillCircle(Mask& mask, Vec2 c, float r, Brush brush) {
  DrawShape(
      mask, Floor(c.x - r - 1), Floor(c.y - r - 1), Ceil(c.x + r + 1), Ceil(c.y + r + 1),
      [&](Vec2 p) { return CircleDistance(p, c, r); }, brush);
}

void FillEllipse(Mask& mask, Vec2 c, float rx, float ry, Brush brush) {
  DrawShape(
      mask, Floor(c.x - rx - 1), Floor(c.y - ry - 1), Ceil(c.x + rx + 1), Ceil(c.y + ry + 1),
      [&](Vec2 p) {
        // Scaled circle distance, corrected by the local stretch: close enough
        // to the true distance for edges of one pixel.
        const Vec2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
        const float k = Length(q);
        const Vec2 gradient{q.x / rx, q.y / ry};
        // For rx = 10, a point 10.5 to the right has k = 1.05 and stretch 0.1, giving a distance
        // of 0.5. At the centre both are 0, and the lower limits yield a large negative value, so
        // it counts as inside.
        const float stretch = Length(gradient) / std::max(k, 1e-6f);
        return (k - 1.0f) / std::max(stretch, 1e-6f);
      },
      brush);
}

void DrawLine(Mask& mask, Vec2 a, Vec2 b, float thickness, Brush brush) {
  const float r = thickness * 0.5f;
  DrawShape(
      mask, Floor(std::min(a.x, b.x) - r - 1), Floor(std::min(a.y, b.y) - r - 1),
      Ceil(std::max(a.x, b.x) + r + 1), Ceil(std::max(a.y, b.y) + r + 1),
      [&](Vec2 p) { return CapsuleDistance(p, a, b, r); }, brush);
}

void FillBox(Mask& mask, Vec2 topLeft, Vec2 bottomRight, float cornerRadius, Brush brush) {
  DrawShape(
      mask, Floor(topLeft.x - 1), Floor(topLeft.y - 1), Ceil(bottomRight.x + 1), Ceil(bottomRight.y + 1),
      [&](Vec2 p) { return BoxDistance(p, topLeft, bottomRight, cornerRadius); }, brush);
}

void FillPolygon(Mask& mask, std::span<const Vec2> corners, Brush brush) {
  // Needs at least one corner, as the bounds start from the first.
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  DrawShape(
      mask, Floor(x0 - 1), Floor(y0 - 1), Ceil(x1 + 1), Ceil(y1 + 1),
      [&](Vec2 p) { return PolygonDistance(p, corners); }, brush);
}

}  // namespace vk::art

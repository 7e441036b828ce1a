#pragma once
// Colours as the pictures are painted: red, green and blue from 0 to 1.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vk::art {

struct Rgb {
  float r = 0;
  float g = 0;
  float b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb operator-(Rgb a, Rgb b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline Rgb operator*(Rgb a, float k) {
  return {a.r * k, a.g * k, a.b * k};
}
inline Rgb operator*(Rgb a, Rgb b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline Rgb Mix(Rgb a, Rgb b, float t) {
  return a + (b - a) * t;
}
inline Rgb Clamped(Rgb a) {
  return {std::clamp(a.r, 0.0f, 1.0f), std::clamp(a.g, 0.0f, 1.0f), std::clamp(a.b, 0.0f, 1.0f)};
}
// 0xRRGGBB with 8 bits a component.
constexpr Rgb Hex(uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f};
}

// A DAC component (0..63) as the 8 bits a PNG palette holds.
constexpr uint8_t DacTo8Bit(uint8_t value) {
  return static_cast<uint8_t>((value << 2) | (value >> 4));
}

// Piecewise linear colour ramp through stops at positions 0..1.
class Gradient {
 public:
  struct Stop {
    float at;
    Rgb colour;
  };
  Gradient(std::initializer_list<Stop> stops) : stops_(stops) {}
  Rgb operator()(float t) const;
  // Repeats instead of clamping.
  Rgb Cyclic(float t) const;

 private:
  std::vector<Stop> stops_;
};

inline float Smoothstep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace vk::art

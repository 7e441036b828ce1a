#include <cmath>
#include <numbers>

#include "paint.h"
#include "pictures.h"
#include "screen_text.h"
#include "typography.h"

namespace vk::art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Squares of 32 texels in a checker, each with the XOR pattern of its low
// bits: the texture repeats every 64 texels, so it meets itself wherever a
// coordinate wraps at a multiple of that.
float CheckerTexture(int u, int v) {
  const float checker = static_cast<float>(((u >> 5) + (v >> 5)) & 1);
  const float detail = static_cast<float>((u ^ v) & 31) / 31.0f;
  return 0.6f * checker + 0.4f * detail;
}

// The demo tunnel: each pixel looks down a tube whose wall carries the
// checker texture, 512 texels round; the far end glows.
Rgb TunnelAt(float x, float y) {
  static const Gradient wall{{0.0f, Hex(0x180838)},  {0.3f, Hex(0x4028B0)}, {0.55f, Hex(0x20A0E0)},
                             {0.75f, Hex(0xB0F4FF)}, {0.9f, Hex(0xFF70B0)}, {1.0f, Hex(0x180838)}};
  // The far end sits above and right of the middle: the eye looks along the tube at a slant.
  const float dx = x - 360, dy = y - 200;
  const float radius = std::hypot(dx, dy);
  const float depth = 16000.0f / (radius + 10);
  const float angle = std::atan2(dy, dx) / (2 * kPi) + 0.5f;
  const float pattern =
      CheckerTexture(static_cast<int>(angle * 512), static_cast<int>(std::floor(depth * 1.6f)));
  const float fog = std::exp(-depth / 420.0f);
  Rgb colour = wall(pattern) * (fog * 1.3f);
  colour = colour + Hex(0xFFD8F0) * (std::exp(-radius / 22.0f) * 1.2f);
  return Clamped(colour);
}

}  // namespace

PalettedImage PaintTunnel(const Font& font) {
  RgbImage image(kScreenWidth, kScreenHeight);
  FillImage(image, [](int x, int y) {
    Rgb sum;
    for (int s = 0; s < 4; ++s) {
      sum = sum + TunnelAt(static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s % 2),
                           static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s / 2));
    }
    return sum * 0.25f;
  });
  return WithCaption(image, font, "ALAGÚT");
}

}  // namespace vk::art

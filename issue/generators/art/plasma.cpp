/*
 * Colours each pixel from a sum of sine waves, shades it by the slope of that sum and hands the
 * picture on for its caption.
 */
#include <cmath>

#include "paint.h"
#include "pictures.h"
#include "screen_text.h"
#include "typography.h"

namespace vk::art {

namespace {

// Four interfering waves: two plane waves and two rings.
float PlasmaField(float x, float y) {
  const float a = std::sin(x * 0.021f + 1.3f);
  const float b = std::sin((x * 0.6f + y) * 0.017f);
  const float c = std::sin(std::hypot(x - 180.0f, y - 140.0f) * 0.031f);
  const float d = std::sin(std::hypot(x - 520.0f, y - 390.0f) * 0.024f + 0.7f);
  // Runs down the picture, with its phase bent by up to 2 radians as x changes.
  const float e = std::sin(y * 0.013f + std::sin(x * 0.009f) * 2.0f);
  // Five sines divided by 5 stay within -1 to 1.
  return (a + b + c + d + e) / 5.0f;
}

}  // namespace

PalettedImage PaintPlasma(const Font& font) {
  static const Gradient palette{{0.00f, Hex(0x10002A)}, {0.16f, Hex(0x5A0E78)}, {0.30f, Hex(0xD2287A)},
                                {0.44f, Hex(0xFF9A3C)}, {0.52f, Hex(0xFFF0B4)}, {0.60f, Hex(0x46D2C8)},
                                {0.76f, Hex(0x14508C)}, {0.90f, Hex(0x0A1446)}, {1.00f, Hex(0x10002A)}};
  RgbImage image(kScreenWidth, kScreenHeight);
  FillImage(image, [](int x, int y) {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const float v = PlasmaField(fx, fy);
    // Light from the top left on the field taken as a surface gives it depth.
    const float slopeX = PlasmaField(fx + 1, fy) - v;
    const float slopeY = PlasmaField(fx, fy + 1) - v;
    // Flat areas get 0.85. Where the field falls by 0.01 a pixel the light rises to 1.13, and the
    // clamp keeps steep slopes from going black or glaring.
    const float light = std::clamp(0.85f - (slopeX + slopeY) * 28.0f, 0.45f, 1.25f);
    // The argument runs from -1.9 to 2.9, so the colours repeat; the first and last stops are
    // equal, which hides the seam.
    return Clamped(palette.Cyclic(v * 2.4f + 0.5f) * light);
  });
  return WithCaption(image, font, "PLAZMA");
}

}  // namespace vk::art

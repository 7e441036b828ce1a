#pragma once
// Compositing: colours brushed into a picture through coverage masks, and the
// mask operations that make shadows, glows and outlines.

#include "grid.h"

namespace vk::art {

// Blends colourAt(x, y) (picture coordinates) into the picture wherever the
// mask, placed with its top left at (dx, dy), covers it.
template <typename ColourAt>
void PaintWith(RgbImage& image, const Mask& mask, int dx, int dy, ColourAt colourAt, float opacity = 1.0f) {
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      const float cover = mask.At(x, y) * opacity;
      if (cover <= 0.0f || !image.Contains(x + dx, y + dy)) continue;
      Rgb& pixel = image.At(x + dx, y + dy);
      pixel = Mix(pixel, colourAt(x + dx, y + dy), cover);
    }
  }
}

inline void Paint(RgbImage& image, const Mask& mask, int dx, int dy, Rgb colour, float opacity = 1.0f) {
  PaintWith(
      image, mask, dx, dy, [colour](int, int) { return colour; }, opacity);
}

template <typename ColourAt>
void FillImage(RgbImage& image, ColourAt colourAt) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) image.At(x, y) = colourAt(x, y);
  }
}

// Three box passes: close to a Gaussian of about the radius.
Mask Blurred(const Mask& mask, int radius);
// Coverage grown outward by the radius (a round brush).
Mask Grown(const Mask& mask, int radius);
// Coverage of `a` where `b` does not cover.
Mask Without(const Mask& a, const Mask& b);
RgbImage Blurred(const RgbImage& image, int radius);

}  // namespace vk::art

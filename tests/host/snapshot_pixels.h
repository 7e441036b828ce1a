#pragma once
// Pixel checks on snapshot PNGs.

#include <cstdint>
#include <filesystem>

#include "common/png_io.h"

namespace vk::host::testing {

// 0xRRGGBB of pixel (x, y) of an RGBA image.
inline uint32_t RgbAt(const tools::Image& image, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
  return (uint32_t{image.pixels[i]} << 16) | (uint32_t{image.pixels[i + 1]} << 8) | image.pixels[i + 2];
}

}  // namespace vk::host::testing

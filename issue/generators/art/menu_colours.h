#pragma once
// The menu palette, in which the background, the buttons, the pointers and the
// inline pictures are drawn.

#include <cstdint>
#include <vector>

#include "grid.h"
#include "quantise.h"

namespace vk::art {

const std::vector<DacColour>& MenuColours();

// Index 0 is transparent in inline pictures and pointers.
inline constexpr uint8_t kTransparent = 0;

// The entries a mapping may use: all but index 0.
std::vector<bool> AllMenuColours();

// Paints to menu indices; pixels whose `keep` coverage is below one half
// become index 0.
IndexedImage ToMenuColours(const RgbImage& image, const Mask* keep, const std::vector<bool>& usable,
                           float ditherStrength);

}  // namespace vk::art

#pragma once
// The menu palette, in which the background, the buttons, the pointers and the
// inline pictures are drawn, and named entries of it that the artwork uses.

#include <cstdint>
#include <vector>

#include "grid.h"
#include "quantise.h"

namespace vk::art {

const std::vector<DacColour>& MenuColours();
Rgb MenuRgb(uint8_t index);

// Index 0 is transparent in inline pictures and pointers; opaque black is the
// entry that repeats its colour.
inline constexpr uint8_t kOpaqueBlack = 231;
inline constexpr uint8_t kTransparent = 0;

// The inks of the menu's texts, which the background must keep readable.
inline constexpr uint8_t kTitleInk = 0x4A;
inline constexpr uint8_t kHeadingInk = 0x0C;
inline constexpr uint8_t kHeaderInk = 0x7C;

// Which entries a mapping may use: [first, last], or all but index 0.
std::vector<bool> MenuRange(uint8_t first, uint8_t last);
std::vector<bool> AllMenuColours();

// Paints to menu indices; pixels whose `keep` coverage is below one half
// become index 0.
IndexedImage ToMenuColours(const RgbImage& image, const Mask* keep, const std::vector<bool>& usable,
                           float ditherStrength);

}  // namespace vk::art

#pragma once
// Colour reduction for pictures: an RGBA picture to at most 256 colours
// (exact when it has no more), and the nearest menu palette colour.

#include <cstdint>
#include <span>

#include "vkissue/lib/picture.h"

namespace vk::issue {

// `rgba` holds width x height pixels of 4 bytes; alpha is ignored. Pictures
// of up to 256 colours keep them exactly, in order of first appearance;
// others are reduced by median cut.
IndexedPicture ReduceToPalette(int width, int height, std::span<const uint8_t> rgba);

// The index of the menu palette colour nearest to (r, g, b), searching
// from `firstIndex` on (1 where index 0 means transparent).
uint8_t NearestMenuColour(uint8_t r, uint8_t g, uint8_t b, int firstIndex);

}  // namespace vk::issue

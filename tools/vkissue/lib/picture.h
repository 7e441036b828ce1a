#pragma once
// A picture as the program's formats hold it: one palette index per pixel
// and a palette of 256 colours with 8-bit components.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vk::issue {

using Palette8 = std::array<uint8_t, 768>;

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row by row from the top
  Palette8 palette{};

  bool operator==(const IndexedPicture&) const = default;
};

// The menu palette's 6-bit DAC values widened to 8 bits (3Fh -> FFh).
const Palette8& MenuPalette8();

inline uint8_t Widen6To8(uint8_t value) {
  return static_cast<uint8_t>((value << 2) | (value >> 4));
}

}  // namespace vk::issue

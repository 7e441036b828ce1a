#pragma once
// The text-mode font: code page 437 in 8 x 16 glyphs, one byte a row, bit 7
// the leftmost pixel. Generated at build time by tools/fontgen.

#include <array>
#include <cstdint>

namespace vk::platform {

extern const std::array<std::uint8_t, 4096> kTextModeFont;

}  // namespace vk::platform

#pragma once
// The 256 colours a VGA BIOS loads into the DAC at every mode set, 6 bits a
// component: the 16 text colours, a grey ramp and nine rings of 24 hues.

#include <array>
#include <cstdint>

namespace vk::platform {

std::array<uint8_t, 768> DefaultPalette();

}  // namespace vk::platform

#pragma once
// Reads back the PCX files that the writer makes (version 5, 8 bits, one
// plane, run-length coded, palette at the end).

#include <cstdint>
#include <span>

#include "vkissue/lib/picture.h"

namespace vk::issue {

// Throws std::runtime_error for anything but such a file.
IndexedPicture ReadPcx(std::span<const uint8_t> file);

}  // namespace vk::issue

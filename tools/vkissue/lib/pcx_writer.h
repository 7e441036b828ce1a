#pragma once
// ZSoft PCX, version 5: run-length coded, 8 bits per pixel, one plane, the
// 256-colour palette after the marker byte 12 at the end of the file.

#include <cstdint>
#include <vector>

#include "vkissue/lib/manifest.h"
#include "vkissue/lib/picture.h"

namespace vk::issue {

inline constexpr size_t kPcxHeaderBytes = 128;
inline constexpr uint8_t kPcxPaletteMarker = 12;
inline constexpr size_t kExplodeBlockBytes = 4096;
inline constexpr size_t kPcxPaletteBytes = 768;

// `length` lengthens the run-length stream without changing a pixel (a run
// split in two, a literal written as a run of one) so that the file's length
// is a multiple of 4,096 bytes, or so that its last 4,096-byte block holds
// fewer than 768 bytes. Throws std::runtime_error when no such lengthening exists.
std::vector<uint8_t> WritePcx(const IndexedPicture& picture, PcxLength length = PcxLength::kNatural);

}  // namespace vk::issue

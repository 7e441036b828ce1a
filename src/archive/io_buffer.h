#pragma once
// The general transfer buffer in conventional memory, where drivers that take
// a real-mode address (the XMS move) can reach it.

#include <cstdint>

namespace vk::archive {

inline constexpr uint16_t kIoBufferSegment = 0x1000;
inline constexpr uint32_t kIoBufferBytes = 65'008;
// Its data area starts behind a 14-byte head.
inline constexpr uint16_t kIoBufferDataOffset = 14;

}  // namespace vk::archive

#pragma once
// Eight bytes as a little-endian number whatever the host; compilers make one
// load of it.

#include <cstdint>

namespace vk::dcl {

[[nodiscard]] inline uint64_t LoadLittleEndian64(const uint8_t* p) {
  uint64_t value = 0;
  for (unsigned i = 0; i < 8; ++i) value |= uint64_t{p[i]} << (8 * i);
  return value;
}

}  // namespace vk::dcl

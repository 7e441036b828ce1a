#pragma once
// Eight bytes as a little-endian number whatever the host; written out so
// that compilers make one load of it.

#include <cstdint>

namespace vk::dcl {

[[nodiscard]] inline uint64_t LoadLittleEndian64(const uint8_t* p) {
  return uint64_t{p[0]} | uint64_t{p[1]} << 8 | uint64_t{p[2]} << 16 | uint64_t{p[3]} << 24 |
         uint64_t{p[4]} << 32 | uint64_t{p[5]} << 40 | uint64_t{p[6]} << 48 | uint64_t{p[7]} << 56;
}

}  // namespace vk::dcl

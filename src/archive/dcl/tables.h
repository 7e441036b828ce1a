#pragma once
// The format's fixed prefix codes. Only their code lengths are written down:
// each code is the canonical code of its length, complemented and sent most
// significant bit first, and is kept here as the LSB-first integer a bit
// reader sees, so that (bits & ((1 << length) - 1)) == code tests for it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace vk::dcl {

inline constexpr std::array<uint8_t, 256> kLiteralCodeBits = {
    11, 12, 12, 12, 12, 12, 12, 12, 12, 8,  7,  12, 12, 7,  12, 12,  // 00h
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 13, 12, 12, 12, 12, 12,  // 10h
    4,  10, 8,  12, 10, 12, 10, 8,  7,  7,  8,  9,  7,  6,  7,  8,   // 20h
    7,  6,  7,  7,  7,  7,  8,  7,  7,  8,  8,  12, 11, 7,  9,  11,  // 30h
    12, 6,  7,  6,  6,  5,  7,  8,  8,  6,  11, 9,  6,  7,  6,  6,   // 40h
    7,  11, 6,  6,  6,  7,  9,  8,  9,  9,  11, 8,  11, 9,  12, 8,   // 50h
    12, 5,  6,  6,  6,  5,  6,  6,  6,  5,  11, 7,  5,  6,  5,  5,   // 60h
    6,  10, 5,  5,  5,  5,  8,  7,  8,  8,  10, 11, 11, 12, 12, 12,  // 70h
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,  // 80h
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,  // 90h
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,  // A0h
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,  // B0h
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,  // C0h
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,  // D0h
    13, 12, 13, 13, 13, 12, 13, 13, 13, 12, 13, 13, 13, 13, 12, 13,  // E0h
    13, 13, 12, 12, 12, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,  // F0h
};

// Match lengths: 16 symbols, each a base and a count of extra bits.
inline constexpr std::array<uint8_t, 16> kLengthCodeBits = {3, 2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 7, 7};
inline constexpr std::array<uint8_t, 16> kLengthExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
inline constexpr std::array<uint16_t, 16> kLengthBase = {2,  3,  4,  5,  6,  7,  8,   9,
                                                         10, 12, 16, 24, 40, 72, 136, 264};

// High parts of match distances, 0..63.
inline constexpr std::array<uint8_t, 64> kDistanceCodeBits = {
    2, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};

template <size_t N>
[[nodiscard]] constexpr std::array<uint16_t, N> CanonicalCodes(const std::array<uint8_t, N>& bits) {
  std::array<uint16_t, N> codes{};
  unsigned next = 0;
  unsigned previousBits = 0;
  for (unsigned length = 1; length <= 16; ++length) {
    for (size_t symbol = 0; symbol < N; ++symbol) {
      if (bits[symbol] != length) continue;
      next <<= length - previousBits;
      previousBits = length;
      const unsigned complemented = ~next & ((1u << length) - 1);
      unsigned reversed = 0;
      for (unsigned i = 0; i < length; ++i) reversed |= ((complemented >> (length - 1 - i)) & 1u) << i;
      codes[symbol] = static_cast<uint16_t>(reversed);
      ++next;
    }
  }
  return codes;
}

inline constexpr std::array<uint16_t, 256> kLiteralCodes = CanonicalCodes(kLiteralCodeBits);
inline constexpr std::array<uint16_t, 16> kLengthCodes = CanonicalCodes(kLengthCodeBits);
inline constexpr std::array<uint16_t, 64> kDistanceCodes = CanonicalCodes(kDistanceCodeBits);

// The symbol whose range holds a length of 2..519.
[[nodiscard]] constexpr unsigned LengthSymbol(unsigned length) {
  unsigned symbol = 15;
  while (kLengthBase[symbol] > length) --symbol;
  return symbol;
}

}  // namespace vk::dcl

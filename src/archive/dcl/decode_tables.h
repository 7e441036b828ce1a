#pragma once
// Look-up tables of the decoder, made at compile time from the fixed codes.
// Each is indexed by the next unread bits of the bit buffer (LSB first), so a
// length, a distance or an ASCII literal code takes one look-up.

#include <array>
#include <cstdint>

#include "archive/dcl/tables.h"

namespace vk::dcl::decode {

// Every entry carries the bits its whole token takes, flag included, so
// that the decoder consumes them in one step.

// A length code: length = base + ((bits >> extraShift) & extraMask). Where
// the extra bits lie inside the index, they are already added to the base.
struct LengthEntry {
  uint16_t base;
  uint16_t extraMask;
  uint8_t extraShift;
  uint8_t tokenBits;  // flag, code and extra bits
};

// A distance code: distance = high + ((bits >> codeBits) & low mask) + 1.
struct DistanceEntry {
  uint16_t high;  // the code's high part, already shifted past the low bits
  uint8_t codeBits;
  uint8_t tokenBits;  // code and low bits
};

// An ASCII literal, looked up on the bits after its flag.
struct LiteralEntry {
  uint8_t value;
  uint8_t tokenBits;  // flag and code bits
};

inline constexpr unsigned kLengthIndexBits = 8;
inline constexpr unsigned kDistanceIndexBits = 8;
// The longest ASCII literal code has 13 bits: one look-up decodes any.
inline constexpr unsigned kLiteralIndexBits = 13;

// Indexed by the bits after the match flag.
inline constexpr std::array<LengthEntry, 1u << kLengthIndexBits> kLengthTable = [] {
  std::array<LengthEntry, 1u << kLengthIndexBits> table{};
  for (unsigned symbol = 0; symbol < kLengthCodes.size(); ++symbol) {
    const unsigned bits = kLengthCodeBits[symbol];
    const unsigned extra = kLengthExtraBits[symbol];
    const auto tokenBits = static_cast<uint8_t>(1 + bits + extra);
    for (unsigned index = kLengthCodes[symbol]; index < table.size(); index += 1u << bits) {
      if (bits + extra <= kLengthIndexBits) {
        const unsigned length = kLengthBase[symbol] + ((index >> bits) & ((1u << extra) - 1));
        table[index] = {static_cast<uint16_t>(length), 0, 0, tokenBits};
      } else {
        table[index] = {kLengthBase[symbol], static_cast<uint16_t>((1u << extra) - 1),
                        static_cast<uint8_t>(1 + bits), tokenBits};
      }
    }
  }
  return table;
}();

template <unsigned kLowBits>
inline constexpr std::array<DistanceEntry, 1u << kDistanceIndexBits> kDistanceTable = [] {
  std::array<DistanceEntry, 1u << kDistanceIndexBits> table{};
  for (unsigned high = 0; high < kDistanceCodes.size(); ++high) {
    const unsigned bits = kDistanceCodeBits[high];
    for (unsigned index = kDistanceCodes[high]; index < table.size(); index += 1u << bits) {
      table[index] = {static_cast<uint16_t>(high << kLowBits), static_cast<uint8_t>(bits),
                      static_cast<uint8_t>(bits + kLowBits)};
    }
  }
  return table;
}();

inline constexpr std::array<LiteralEntry, 1u << kLiteralIndexBits> kLiteralTable = [] {
  std::array<LiteralEntry, 1u << kLiteralIndexBits> table{};
  for (unsigned value = 0; value < kLiteralCodes.size(); ++value) {
    const unsigned bits = kLiteralCodeBits[value];
    if (bits > kLiteralIndexBits) throw "a literal code longer than the table's index";
    for (unsigned index = kLiteralCodes[value]; index < table.size(); index += 1u << bits) {
      table[index] = {static_cast<uint8_t>(value), static_cast<uint8_t>(1 + bits)};
    }
  }
  return table;
}();

}  // namespace vk::dcl::decode

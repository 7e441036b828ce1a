#pragma once
// Look-up tables of the decoder, made at compile time from the fixed codes.
// Each is indexed by the next unread bits of the bit buffer (LSB first), so a
// length, a distance or an ASCII literal code takes one look-up.

#include <array>
#include <cstdint>

#include "archive/dcl/tables.h"

namespace vk::dcl::decode {

// A length code with its extra bits: length = base + the next extraBits bits
// after the codeBits of the code.
struct LengthEntry {
  uint16_t base;
  uint8_t codeBits;
  uint8_t extraBits;
};

// A distance code: distance = high + the next low bits after the code + 1.
struct DistanceEntry {
  uint16_t high;  // the code's high part, already shifted past the low bits
  uint8_t codeBits;
};

// An ASCII literal.
struct LiteralEntry {
  uint8_t value;
  uint8_t codeBits;
};

inline constexpr unsigned kLengthIndexBits = 8;
inline constexpr unsigned kDistanceIndexBits = 8;
// The longest ASCII literal code has 13 bits: one look-up decodes any.
inline constexpr unsigned kLiteralIndexBits = 13;

inline constexpr std::array<LengthEntry, 1u << kLengthIndexBits> kLengthTable = [] {
  std::array<LengthEntry, 1u << kLengthIndexBits> table{};
  for (unsigned symbol = 0; symbol < kLengthCodes.size(); ++symbol) {
    const unsigned bits = kLengthCodeBits[symbol];
    for (unsigned index = kLengthCodes[symbol]; index < table.size(); index += 1u << bits) {
      table[index] = {kLengthBase[symbol], static_cast<uint8_t>(bits), kLengthExtraBits[symbol]};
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
      table[index] = {static_cast<uint16_t>(high << kLowBits), static_cast<uint8_t>(bits)};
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
      table[index] = {static_cast<uint8_t>(value), static_cast<uint8_t>(bits)};
    }
  }
  return table;
}();

}  // namespace vk::dcl::decode

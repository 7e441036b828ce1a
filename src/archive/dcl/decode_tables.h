#pragma once
// Look-up tables of the decoder, made at compile time from the fixed codes.
// Each is indexed by the next unread bits of the bit buffer (LSB first), so a
// length, a distance or an ASCII literal code takes one look-up.

#include <array>
#include <cstdint>

#include "archive/dcl/format.h"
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

// A whole token in one look-up, for the tokens whose flag and codes (all but
// a match's low distance bits) lie within the index; 0 for the others, which
// take the look-ups above. Packed in 32 bits so that the table shares the
// first-level cache with the window:
//   bits 0-5    the token's bits, distance bits included
//   bits 8-13   where its low distance bits begin
//   bits 14-18  the length, 1 for a literal
//   bits 19-30  a match's distance with its low bits 0; for a literal its
//               distance before kLiteralAnchor in kLiteralSource, with the
//               bits of a long code past the index as its low bits
//   bit 31      set for a literal
inline constexpr unsigned kTokenIndexBits = 12;
// A resolved token takes at most its index and 6 low distance bits.
inline constexpr unsigned kMaxResolvedBits = kTokenIndexBits + 6;
inline constexpr unsigned kMaxResolvedLength = 31;
inline constexpr uint32_t kLiteralFlag = uint32_t{1} << 31;

// ASCII literals whose codes run one or two bits past the token index, as
// binary data is full of, are resolved too where the index tells the code's
// length: the bits past it then pick the literal from a slot of four bytes,
// as low distance bits pick a match's source.
inline constexpr unsigned kIndexLiteralBits = kTokenIndexBits - 1;  // after the flag
inline constexpr unsigned kSlotBytes = 4;

// The token bits of the long literal that begins with these code bits, or
// 0 where there is none or the code's length depends on the bits past them.
[[nodiscard]] constexpr unsigned LongLiteralBits(unsigned prefix) {
  const unsigned bits = kLiteralTable[prefix].tokenBits;
  if (bits <= kTokenIndexBits) return 0;
  for (unsigned past = 1; past < kSlotBytes; ++past) {
    if (kLiteralTable[prefix | past << kIndexLiteralBits].tokenBits != bits) return 0;
  }
  return bits;
}

inline constexpr unsigned kLongLiteralSlots = [] {
  unsigned slots = 0;
  for (unsigned prefix = 0; prefix < 1u << kIndexLiteralBits; ++prefix) slots += LongLiteralBits(prefix) != 0;
  return slots;
}();

// Where a resolved literal is copied from: each long literal's slot, its
// values for the bits past the index from the slot's end down, then the 256
// byte values, then room for a copy's overrun. A literal's distance before
// the anchor is never under 16, so never a short period.
inline constexpr size_t kLiteralCopySlack = 32;
inline constexpr unsigned kSlotsBytes = kSlotBytes * kLongLiteralSlots;
inline constexpr unsigned kLiteralBase = 255 + 16;  // a byte value's distance is this less the value
inline constexpr unsigned kLiteralAnchorOffset = kSlotsBytes + kLiteralBase;
inline constexpr std::array<uint8_t, kSlotsBytes + 256 + kLiteralCopySlack> kLiteralSource = [] {
  std::array<uint8_t, kSlotsBytes + 256 + kLiteralCopySlack> source{};
  unsigned slot = 0;
  for (unsigned prefix = 0; prefix < 1u << kIndexLiteralBits; ++prefix) {
    if (LongLiteralBits(prefix) == 0) continue;
    for (unsigned past = 0; past < kSlotBytes; ++past) {
      source[kSlotBytes * slot + kSlotBytes - 1 - past] =
          kLiteralTable[prefix | past << kIndexLiteralBits].value;
    }
    ++slot;
  }
  for (unsigned value = 0; value < 256 + kLiteralCopySlack; ++value) {
    source[kSlotsBytes + value] = static_cast<uint8_t>(value);
  }
  return source;
}();

struct TokenFields {
  unsigned tokenBits;
  unsigned lowShift;
  unsigned length;
  unsigned base;
};

[[nodiscard]] constexpr uint32_t PackToken(TokenFields fields) {
  if (fields.length > kMaxResolvedLength) throw "a resolved length wider than its field";
  if (fields.tokenBits > kMaxResolvedBits) throw "a resolved token longer than its index and low bits";
  if (fields.base >= 1u << 12) throw "a resolved distance wider than its field";
  return fields.tokenBits | fields.lowShift << 8 | fields.length << 14 | fields.base << 19;
}

template <bool kAscii, unsigned kLowBits>
inline constexpr std::array<uint32_t, 1u << kTokenIndexBits> kTokenTable = [] {
  std::array<uint32_t, 1u << kTokenIndexBits> table{};
  unsigned slot = 0;  // the next long literal's, in the order of kLiteralSource
  for (unsigned index = 0; index < table.size(); ++index) {
    if ((index & 1) == 0) {
      unsigned bits = 9;
      unsigned value = (index >> 1) & 0xFF;
      if constexpr (kAscii) {
        const unsigned prefix = index >> 1;
        const LiteralEntry literal = kLiteralTable[prefix];
        bits = literal.tokenBits;
        value = literal.value;
        if (LongLiteralBits(prefix) != 0) {
          // The slot's last byte is the literal for no bits set past the index.
          const unsigned distance = kLiteralAnchorOffset - kSlotBytes * slot - (kSlotBytes - 1);
          table[index] = PackToken({bits, kTokenIndexBits, 1, distance}) | kLiteralFlag;
          ++slot;
          continue;
        }
      }
      if (bits <= kTokenIndexBits)
        table[index] = PackToken({bits, bits, 1, kLiteralBase - value}) | kLiteralFlag;
      continue;
    }
    const LengthEntry lengthCode = kLengthTable[(index >> 1) & ((1u << kLengthIndexBits) - 1)];
    const unsigned lengthBits = lengthCode.tokenBits;
    if (lengthBits > kTokenIndexBits) continue;
    const unsigned length = lengthCode.base + ((index >> lengthCode.extraShift) & lengthCode.extraMask);
    if (length == kEndOfStreamLength) continue;
    const unsigned rest = (index >> lengthBits) & ((1u << kDistanceIndexBits) - 1);
    const DistanceEntry distanceCode =
        length == kMinMatchLength ? kDistanceTable<kShortMatchLowBits>[rest] : kDistanceTable<kLowBits>[rest];
    const unsigned codeEnd = lengthBits + distanceCode.codeBits;
    if (codeEnd > kTokenIndexBits) continue;
    table[index] = PackToken({lengthBits + distanceCode.tokenBits, codeEnd, length, distanceCode.high + 1u});
  }
  return table;
}();

}  // namespace vk::dcl::decode

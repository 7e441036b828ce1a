/*
 * Packs literals, matches and an end code bit by bit into a stream that starts with two header
 * bytes. Calls chain in stream order, and End comes last, as it finishes the bit writer.
 */
#pragma once
// Hand-made streams for the decoder's tests: tokens as the format codes them.

#include <cstdint>
#include <vector>

#include "archive/dcl/bit_writer.h"
#include "archive/dcl/format.h"
#include "archive/dcl/tables.h"

namespace vk::dcl::testing {

class StreamBuilder {
 public:
  explicit StreamBuilder(LiteralMode mode = LiteralMode::Binary,
                         DictionarySize size = DictionarySize::Bytes4096)
      : mode_(mode), lowBits_(LowDistanceBits(size)) {
    writer_.PutByte(static_cast<uint8_t>(mode));
    writer_.PutByte(static_cast<uint8_t>(size));
  }

  StreamBuilder& Literal(uint8_t value) {
    writer_.Put(0, 1);
    if (mode_ == LiteralMode::Ascii) {
      writer_.Put(kLiteralCodes[value], kLiteralCodeBits[value]);
    } else {
      writer_.Put(value, 8);
    }
    return *this;
  }

  StreamBuilder& Match(unsigned length, unsigned distance) {
    Length(length);
    // A two-byte match keeps just 2 low bits of the distance, whatever the dictionary: for
    // distance 200, 199 splits into high part 49 and low bits 3. A distance of 0 would wrap round
    // and index far outside the tables.
    const unsigned low = length == 2 ? 2 : lowBits_;
    const unsigned high = (distance - 1) >> low;
    writer_.Put(kDistanceCodes[high], kDistanceCodeBits[high]);
    writer_.Put((distance - 1) & ((1u << low) - 1), low);
    return *this;
  }

  // The end code, then whole bytes: padding and `trailing` extra bytes.
  std::vector<uint8_t> End(std::vector<uint8_t> trailing = {}) {
    Length(kEndOfStreamLength);
    std::vector<uint8_t> bytes = writer_.Finish();
    bytes.insert(bytes.end(), trailing.begin(), trailing.end());
    return bytes;
  }

 private:
  // The end code goes through here too, as it is coded as a length.
  void Length(unsigned length) {
    const unsigned symbol = LengthSymbol(length);
    writer_.Put(1, 1);
    writer_.Put(kLengthCodes[symbol], kLengthCodeBits[symbol]);
    writer_.Put(length - kLengthBase[symbol], kLengthExtraBits[symbol]);
  }

  LiteralMode mode_;
  unsigned lowBits_;
  BitWriter writer_;
};

}  // namespace vk::dcl::testing

#pragma once
// The shape of a DCL implode stream: two header bytes (literal mode, then the
// dictionary code) and a bit stream read from the least significant bit of
// each byte upward, made of literals, matches and one end-of-stream code.

#include <cstddef>
#include <cstdint>

namespace vk::dcl {

// Header byte 0.
enum class LiteralMode : uint8_t {
  Binary = 0,  // literals as plain 8-bit values
  Ascii = 1,   // literals through the fixed ASCII code
};

// Header byte 1: also the number of low distance bits of matches longer than 2.
enum class DictionarySize : uint8_t {
  Bytes1024 = 4,
  Bytes2048 = 5,
  Bytes4096 = 6,
};

inline constexpr size_t kHeaderBytes = 2;
inline constexpr unsigned kMinMatchLength = 2;
inline constexpr unsigned kMaxMatchLength = 518;
inline constexpr unsigned kEndOfStreamLength = 519;  // the length code that ends the stream
inline constexpr unsigned kShortMatchLowBits = 2;    // low distance bits of 2-byte matches
inline constexpr unsigned kMaxShortMatchDistance = 256;
inline constexpr size_t kMaxDistance = 4096;

[[nodiscard]] constexpr unsigned LowDistanceBits(DictionarySize size) {
  return static_cast<unsigned>(size);
}
[[nodiscard]] constexpr size_t DictionaryBytes(DictionarySize size) {
  return size_t{64} << LowDistanceBits(size);
}

}  // namespace vk::dcl

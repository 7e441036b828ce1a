#pragma once
// The DCL implode decoder. It streams between two operations of its caller:
// one that delivers compressed bytes, asked for kReadBlockBytes at a time and
// only when the decoder needs more, and one that takes the output in blocks
// of kWriteBlockBytes, the last one shorter (and made even when it is empty).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "archive/dcl/format.h"
#include "archive/dcl/operations.h"

namespace vk::dcl {

enum ExplodeResult : uint16_t {
  ExplodeOk = 0,           // the end-of-stream code was reached; all output has been written
  ExplodeBadDictSize = 1,  // header byte 1 is not 4, 5 or 6; nothing was written
  ExplodeBadMode = 2,      // header byte 0 is neither 0 nor 1; nothing was written
  ExplodeTooShort = 3,     // the first read delivered 4 bytes or fewer; nothing was written
  ExplodeTruncated = 4,    // the input ran out before the end code; what was decoded has been written
};

// "ExplodeOk", "ExplodeTruncated", ...
[[nodiscard]] std::string_view ExplodeResultName(ExplodeResult result);

inline constexpr size_t kReadBlockBytes = 2048;
inline constexpr size_t kWriteBlockBytes = 4096;

// Which build of the decoding loop a decoder runs. Both give the same
// output; the fastest is the one with the machine's byte shuffle where the
// machine has one, the portable one elsewhere.
enum class DecodePath : uint8_t { Fastest, Portable };

// The decoder and its work area. One serves any number of streams, one after
// another, and no stream sees anything of the one before: a match reaching
// before a stream's first byte reads zeros.
class Exploder {
 public:
  explicit Exploder(DecodePath path = DecodePath::Fastest);

  ExplodeResult Explode(const ReadOperation& read, const WriteOperation& write);

  // 4,096 bytes of history, then room for several blocks, each handed over
  // as soon as it is full, and for the longest match starting on the last
  // byte of the last of them. Only when that last block is full does the
  // window slide, moving its history and the overflow down.
  static constexpr size_t kHistoryBytes = kWriteBlockBytes;
  static constexpr size_t kBlocksPerSlide = 8;
  static constexpr size_t kWindowBytes =
      kHistoryBytes + kBlocksPerSlide * kWriteBlockBytes + kMaxMatchLength - 1;  // 37,381

  // Matches are copied in chunks that may run this far past their end.
  static constexpr size_t kCopySlackBytes = 32;

 private:
  std::array<uint8_t, kWindowBytes + kCopySlackBytes> window_{};
  std::array<uint8_t, kReadBlockBytes> input_{};
  bool shuffles_;
};

struct ExplodedStream {
  ExplodeResult result = ExplodeOk;
  std::vector<uint8_t> bytes;
};

// Decodes a stream held in memory, through the same read and write contract.
[[nodiscard]] ExplodedStream ExplodeAll(std::span<const uint8_t> stream);

}  // namespace vk::dcl

/*
 * Checks a stream's two header bytes, picks a build of the decoding loop and runs it over the
 * decoder's own window and input buffer. Explode makes the first read itself to see the header,
 * then passes that block and its byte count on in a Stream, along with the caller's two
 * operations. The choice of loop is settled once, in the constructor, and holds for every stream
 * the decoder takes. ExplodeAll drives the same path with lambdas over memory.
 */
#include "archive/dcl/explode.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "archive/dcl/decode_loop.h"

namespace vk::dcl {

namespace {

constexpr unsigned kModeByte = 0;
constexpr unsigned kDictionaryByte = 1;
constexpr size_t kShortestAcceptedRead = 5;

bool MachineShuffles() {
#if VK_DCL_SHUFFLE
  // The processor is asked on the first call only; the static keeps the answer for later decoders.
  static const bool shuffles =
      __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
  return shuffles;
#else
  return false;
#endif
}

}  // namespace

namespace decode {
namespace {

// A resolved token's 32 bytes: a period shorter than a chunk doubles
// through the window, any other goes in two chunks.
struct BranchingCopy {
  static void Copy(uint8_t* out, const uint8_t* source, size_t distance, unsigned length) {
    if (distance < kChunk) {
      CopyMatch(out, distance, length);
      return;
    }
    // The order matters for distances of 16 to 31, where the second load reads bytes the first
    // store wrote: at distance 20 it takes 4 bytes of history and 12 new ones. All 32 bytes are
    // written whatever the length, so the output needs slack behind it.
    std::memcpy(out, source, kChunk);
    std::memcpy(out + kChunk, source + kChunk, kChunk);
  }
};

}  // namespace

ExplodeResult DecodePortable(const Stream& stream, LiteralMode mode, DictionarySize size) {
  return Decode<BranchingCopy>(stream, mode, size);
}

}  // namespace decode

std::string_view ExplodeResultName(ExplodeResult result) {
  switch (result) {
    case ExplodeOk:
      return "ExplodeOk";
    case ExplodeBadDictSize:
      return "ExplodeBadDictSize";
    case ExplodeBadMode:
      return "ExplodeBadMode";
    case ExplodeTooShort:
      return "ExplodeTooShort";
    case ExplodeTruncated:
      return "ExplodeTruncated";
  }
  return "ExplodeUnknown";
}

Exploder::Exploder(DecodePath path) : shuffles_(path == DecodePath::Fastest && MachineShuffles()) {}

ExplodeResult Exploder::Explode(const ReadOperation& read, const WriteOperation& write) {
  const size_t first = decode::ReadBlock(read, input_);
  // Comes before the header is looked at, since input_ may still hold bytes of an earlier stream.
  if (first < kShortestAcceptedRead) return ExplodeTooShort;
  const uint8_t mode = input_[kModeByte];
  const uint8_t dictionary = input_[kDictionaryByte];
  const auto size = static_cast<DictionarySize>(dictionary);
  // Tested before the mode, so a header with both bytes bad gives ExplodeBadDictSize.
  if (size != DictionarySize::Bytes1024 && size != DictionarySize::Bytes2048 &&
      size != DictionarySize::Bytes4096) {
    return ExplodeBadDictSize;
  }
  if (mode != static_cast<uint8_t>(LiteralMode::Binary) && mode != static_cast<uint8_t>(LiteralMode::Ascii)) {
    return ExplodeBadMode;
  }

  // Each stream starts on a clean history, so that its output never depends
  // on the stream decoded before it.
  std::fill_n(window_.begin(), kHistoryBytes, uint8_t{0});
  const decode::Stream stream{read, write, input_, first, window_.data()};
  const auto literals = static_cast<LiteralMode>(mode);
#if VK_DCL_SHUFFLE
  if (shuffles_) return decode::DecodeShuffling(stream, literals, size);
#endif
  return decode::DecodePortable(stream, literals, size);
}

ExplodedStream ExplodeAll(std::span<const uint8_t> stream) {
  ExplodedStream out;
  size_t position = 0;
  auto read = [&](std::span<uint8_t> buffer) {
    // Position never passes the stream's size, so the subtraction cannot wrap; once all is
    // delivered, n is 0.
    const size_t n = std::min(buffer.size(), stream.size() - position);
    std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(position), n, buffer.begin());
    position += n;
    return n;
  };
  auto write = [&](std::span<const uint8_t> block) {
    out.bytes.insert(out.bytes.end(), block.begin(), block.end());
  };
  // The decoder's work area is too big for some threads' stacks.
  auto exploder = std::make_unique<Exploder>();
  out.result = exploder->Explode(read, write);
  return out;
}

}  // namespace vk::dcl

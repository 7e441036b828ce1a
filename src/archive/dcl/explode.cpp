#include "archive/dcl/explode.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "archive/dcl/bytes.h"
#include "archive/dcl/decode_tables.h"

namespace vk::dcl {

namespace {

using decode::DistanceEntry;
using decode::LengthEntry;
using decode::LiteralEntry;

constexpr size_t kFlushFill = Exploder::kHistoryBytes + kWriteBlockBytes;
constexpr unsigned kModeByte = 0;
constexpr unsigned kDictionaryByte = 1;
constexpr size_t kShortestAcceptedRead = 5;
// A match: flag, 7 code and 8 extra bits of length, 8 code and 6 low bits
// of distance.
constexpr unsigned kMaxTokenBits = 30;

size_t ReadBlock(const ReadOperation& read, std::span<uint8_t> buffer) {
  return std::min(read(buffer), buffer.size());
}

// The literal after the flag in bit 0. Entries take two bytes, so the bits
// with the flag cleared are the entry's byte offset: one step less on the
// decoder's longest chain of dependent steps.
LiteralEntry LookupLiteral(uint64_t bits) {
  static_assert(sizeof(LiteralEntry) == 2);
  constexpr uint64_t kOffsetMask = ((uint64_t{1} << decode::kLiteralIndexBits) - 1) << 1;
  LiteralEntry entry;
  std::memcpy(&entry, reinterpret_cast<const uint8_t*>(decode::kLiteralTable.data()) + (bits & kOffsetMask),
              sizeof entry);
  return entry;
}

// Front to back, so that a distance shorter than the length repeats the
// bytes the copy itself produces. Chunked copies may write up to 7 bytes
// past the end; the window has room for that.
void CopyMatch(uint8_t* destination, size_t distance, size_t length) {
  const uint8_t* source = destination - distance;
  uint8_t* const end = destination + length;
  if (distance >= 8) {
    do {
      std::memcpy(destination, source, 8);
      destination += 8;
      source += 8;
    } while (destination < end);
  } else if (distance == 1) {
    std::memset(destination, *source, length);
  } else {
    while (destination < end) *destination++ = *source++;
  }
}

struct Stream {
  const ReadOperation& read;
  const WriteOperation& write;
  std::span<uint8_t> input;
  size_t inputCount;
  uint8_t* window;
  const DistanceEntry* distanceTable;  // for matches longer than 2
  unsigned lowBits;
};

template <bool kAscii>
ExplodeResult Decode(const Stream& stream) {
  // Locals throughout: the window's byte stores could alias anything the
  // compiler has to read back from memory.
  const uint8_t* const input = stream.input.data();
  uint8_t* const window = stream.window;
  const DistanceEntry* const longDistanceTable = stream.distanceTable;
  const unsigned longLowBits = stream.lowBits;
  size_t position = kHeaderBytes;
  size_t count = stream.inputCount;
  uint64_t bits = 0;  // unread bits from the bottom; above `held` only zeros or the true next bits
  unsigned held = 0;
  size_t fill = Exploder::kHistoryBytes;

  // One more byte into the bit buffer, asking for the next block only now
  // that the decoder needs a bit of it.
  auto pull = [&]() -> bool {
    if (position == count) {
      count = ReadBlock(stream.read, stream.input);
      position = 0;
      if (count == 0) return false;
    }
    bits |= uint64_t{input[position++]} << held;
    held += 8;
    return true;
  };
  auto consume = [&](unsigned n) {
    bits >>= n;
    held -= n;
  };

  // One token. The fast variant runs with at least 56 bits held, more than
  // any token takes; the careful one makes sure of every field's bits. A
  // look-up made with too few bits held can only give a code longer than
  // the bits held, since the codes are prefix-free, so it is simply repeated.
  enum class Step { Next, End, Truncated };
  auto token = [&]<bool kCareful>() -> Step {
    if constexpr (kCareful) {
      if (held < 1 && !pull()) return Step::Truncated;
    }
    if ((bits & 1) == 0) {
      if constexpr (kAscii) {
        LiteralEntry literal = LookupLiteral(bits);
        if constexpr (kCareful) {
          while (held < literal.tokenBits) {
            if (!pull()) return Step::Truncated;
            literal = LookupLiteral(bits);
          }
        }
        window[fill++] = literal.value;
        consume(literal.tokenBits);
      } else {
        if constexpr (kCareful) {
          while (held < 9) {
            if (!pull()) return Step::Truncated;
          }
        }
        window[fill++] = static_cast<uint8_t>(bits >> 1);
        consume(9);
      }
      return Step::Next;
    }

    LengthEntry lengthCode = decode::kLengthTable[(bits >> 1) & ((1u << decode::kLengthIndexBits) - 1)];
    if constexpr (kCareful) {
      while (held < lengthCode.tokenBits) {
        if (!pull()) return Step::Truncated;
        lengthCode = decode::kLengthTable[(bits >> 1) & ((1u << decode::kLengthIndexBits) - 1)];
      }
    }
    const unsigned length =
        lengthCode.base + static_cast<unsigned>((bits >> lengthCode.extraShift) & lengthCode.extraMask);
    consume(lengthCode.tokenBits);
    if (length == kEndOfStreamLength) return Step::End;

    const bool shortMatch = length == kMinMatchLength;
    const DistanceEntry* table =
        shortMatch ? decode::kDistanceTable<kShortMatchLowBits>.data() : longDistanceTable;
    const unsigned lowBits = shortMatch ? kShortMatchLowBits : longLowBits;
    DistanceEntry distanceCode = table[bits & ((1u << decode::kDistanceIndexBits) - 1)];
    if constexpr (kCareful) {
      while (held < distanceCode.tokenBits) {
        if (!pull()) return Step::Truncated;
        distanceCode = table[bits & ((1u << decode::kDistanceIndexBits) - 1)];
      }
    }
    const size_t distance =
        distanceCode.high + static_cast<size_t>((bits >> distanceCode.codeBits) & ((1u << lowBits) - 1)) + 1;
    consume(distanceCode.tokenBits);
    CopyMatch(window + fill, distance, length);
    fill += length;
    return Step::Next;
  };

  Step step = Step::Next;
  while (step == Step::Next) {
    if (fill >= kFlushFill) {
      stream.write({window + Exploder::kHistoryBytes, kWriteBlockBytes});
      std::memmove(window, window + kWriteBlockBytes, fill - kWriteBlockBytes);
      fill -= kWriteBlockBytes;
    }
    if (count - position >= 8) {
      bits |= LoadLittleEndian64(input + position) << held;
      position += (63 - held) >> 3;
      held |= 56;
      // As many tokens as the bits surely hold, none of them begun past the
      // flush point.
      do {
        step = token.template operator()<false>();
      } while (step == Step::Next && held >= kMaxTokenBits && fill < kFlushFill);
    } else {
      step = token.template operator()<true>();
    }
  }
  stream.write({window + Exploder::kHistoryBytes, fill - Exploder::kHistoryBytes});
  return step == Step::End ? ExplodeOk : ExplodeTruncated;
}

}  // namespace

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

ExplodeResult Exploder::Explode(const ReadOperation& read, const WriteOperation& write) {
  const size_t first = ReadBlock(read, input_);
  if (first < kShortestAcceptedRead) return ExplodeTooShort;
  const uint8_t mode = input_[kModeByte];
  const uint8_t dictionary = input_[kDictionaryByte];
  const auto size = static_cast<DictionarySize>(dictionary);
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
  const DistanceEntry* distanceTable = size == DictionarySize::Bytes1024   ? decode::kDistanceTable<4>.data()
                                       : size == DictionarySize::Bytes2048 ? decode::kDistanceTable<5>.data()
                                                                           : decode::kDistanceTable<6>.data();
  const Stream stream{read, write, input_, first, window_.data(), distanceTable, LowDistanceBits(size)};
  return mode == static_cast<uint8_t>(LiteralMode::Ascii) ? Decode<true>(stream) : Decode<false>(stream);
}

ExplodedStream ExplodeAll(std::span<const uint8_t> stream) {
  ExplodedStream out;
  size_t position = 0;
  auto read = [&](std::span<uint8_t> buffer) {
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

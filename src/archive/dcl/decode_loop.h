#pragma once
// The decoder's loop: a template over the literal mode, the dictionary and
// how a resolved token's copy is made. Two files build it, one portable and
// one for machines with a byte shuffle; all of it has internal linkage, so
// that neither build's code can stand in for the other's.

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "archive/dcl/bytes.h"
#include "archive/dcl/decode_tables.h"
#include "archive/dcl/explode.h"

namespace vk::dcl::decode {

struct Stream {
  const ReadOperation& read;
  const WriteOperation& write;
  std::span<uint8_t> input;
  size_t inputCount;
  uint8_t* window;
};

// The whole loop, by the stream's header.
ExplodeResult DecodePortable(const Stream& stream, LiteralMode mode, DictionarySize size);
ExplodeResult DecodeShuffling(const Stream& stream, LiteralMode mode, DictionarySize size);

namespace {

constexpr size_t kLastBlockEnd = Exploder::kHistoryBytes + Exploder::kBlocksPerSlide * kWriteBlockBytes;
// The refill loads 8 bytes at a time.
constexpr size_t kRefillBytes = 8;

// Matches are copied in chunks of 16 bytes; the window has room for a
// chunk's overrun past the match's end.
constexpr size_t kChunk = 16;
// A resolved token is copied as two chunks, more than its length.
constexpr size_t kResolvedCopy = 2 * kChunk;
static_assert(kMaxResolvedLength < kResolvedCopy && kResolvedCopy <= Exploder::kCopySlackBytes);

constexpr uint64_t kTokenIndexMask = (uint64_t{1} << kTokenIndexBits) - 1;
// A refill leaves at least 56 bits: three resolved tokens.
static_assert(3 * kMaxResolvedBits <= 56);
// The longest ASCII literal, flag included, and how many a refill holds.
constexpr unsigned kMaxLiteralBits = 14;
constexpr unsigned kLiteralsPerRefill = 56 / kMaxLiteralBits;

// Binary literals in a row that a refill surely holds, and their flags.
constexpr unsigned kRunLiterals = 6;
constexpr uint64_t kRunFlags = [] {
  uint64_t flags = 0;
  for (unsigned i = 0; i < kRunLiterals; ++i) flags |= uint64_t{1} << (9 * i);
  return flags;
}();

// The low n bits of a word: one step with BMI2, else one load from a table
// of masks rather than three steps.
#if defined(__BMI2__)
uint64_t LowBits(uint64_t word, unsigned n) {
  return word & ((uint64_t{1} << n) - 1);
}
#else
constexpr std::array<uint64_t, 64> kLowMasks = [] {
  std::array<uint64_t, 64> masks{};
  for (unsigned n = 0; n < masks.size(); ++n) masks[n] = (uint64_t{1} << n) - 1;
  return masks;
}();
uint64_t LowBits(uint64_t word, unsigned n) {
  return word & kLowMasks[n];
}
#endif

// A literal is copied from its distance before this anchor, as a match is
// from the output: no branch on the token's kind.
static_assert(kResolvedCopy <= kLiteralCopySlack && kLiteralBase - 255 >= kChunk);
const uint8_t* const kLiteralAnchor = kLiteralSource.data() + kLiteralAnchorOffset;

size_t ReadBlock(const ReadOperation& read, std::span<uint8_t> buffer) {
  return std::min(read(buffer), buffer.size());
}

// The literal after the flag in bit 0. Entries take two bytes, so the bits
// with the flag cleared are the entry's byte offset: one step less on the
// decoder's longest chain of dependent steps.
LiteralEntry LookupLiteral(uint64_t bits) {
  static_assert(sizeof(LiteralEntry) == 2);
  constexpr uint64_t kOffsetMask = ((uint64_t{1} << kLiteralIndexBits) - 1) << 1;
  LiteralEntry entry;
  std::memcpy(&entry, reinterpret_cast<const uint8_t*>(kLiteralTable.data()) + (bits & kOffsetMask),
              sizeof entry);
  return entry;
}

// Front to back, so that a distance shorter than the length repeats the
// bytes the copy itself produces. Copies in chunks, which may write up to a
// chunk less one past the end.
void CopyMatch(uint8_t* destination, size_t distance, size_t length) {
  uint8_t* const end = destination + length;
  if (distance == 1) {
    std::memset(destination, destination[-1], length);
    return;
  }
  if (distance < kChunk && length > kResolvedCopy) {
    // A long run of a short period: one chunk of it, stored again at each
    // multiple of the period that a chunk's step allows, so that no load
    // waits on a store still on its way, as a chunk read at such a distance
    // from the copy's own output would.
    uint8_t pattern[kChunk];
    const uint8_t* const source = destination - distance;
    for (size_t i = 0, j = 0; i < kChunk; ++i) {
      pattern[i] = source[j];
      j = j + 1 == distance ? 0 : j + 1;
    }
    const size_t stride = kChunk - kChunk % distance;
    for (; destination < end; destination += stride) std::memcpy(destination, pattern, kChunk);
    return;
  }
  // A period shorter than a chunk: each chunk copied has its first
  // `distance` bytes right, which doubles the period that can be copied.
  while (distance < kChunk) {
    if (destination >= end) return;
    uint8_t chunk[kChunk];
    std::memcpy(chunk, destination - distance, kChunk);
    std::memcpy(destination, chunk, kChunk);
    destination += distance;
    distance *= 2;
  }
  const uint8_t* source = destination - distance;
  while (destination < end) {
    std::memcpy(destination, source, kChunk);
    destination += kChunk;
    source += kChunk;
  }
}

template <bool kAscii, unsigned kLowBits, class ResolvedCopy>
ExplodeResult Decode(const Stream& stream) {
  static constexpr const auto& kTokenTable = decode::kTokenTable<kAscii, kLowBits>;
  static constexpr const auto& kLongDistanceTable = decode::kDistanceTable<kLowBits>;
  // Locals throughout: the window's byte stores could alias anything the
  // compiler has to read back from memory.
  const uint8_t* const input = stream.input.data();
  uint8_t* const window = stream.window;
  uint8_t* flushAt =
      window + Exploder::kHistoryBytes + kWriteBlockBytes;  // the end of the block being filled
  size_t position = kHeaderBytes;
  size_t count = stream.inputCount;
  uint64_t bits = 0;  // unread bits from the bottom; above `held` only zeros or the true next bits
  unsigned held = 0;
  uint8_t* out = window + Exploder::kHistoryBytes;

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
  // At least 56 bits, from 8 bytes that the input buffer must hold.
  auto refill = [&] {
    bits |= LoadLittleEndian64(input + position) << held;
    position += (63 - held) >> 3;
    held |= 56;
  };
  auto consume = [&](unsigned n) {
    bits >>= n;
    held -= n;
  };

  // One token, field by field. The fast variant runs with at least 56 bits
  // held, more than any token takes; the careful one makes sure of every
  // field's bits. A look-up made with too few bits held can only give a
  // code longer than the bits held, since the codes are prefix-free, so it
  // is simply repeated.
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
        *out++ = literal.value;
        consume(literal.tokenBits);
      } else {
        if constexpr (kCareful) {
          while (held < 9) {
            if (!pull()) return Step::Truncated;
          }
        }
        *out++ = static_cast<uint8_t>(bits >> 1);
        consume(9);
      }
      return Step::Next;
    }

    LengthEntry lengthCode = kLengthTable[(bits >> 1) & ((1u << kLengthIndexBits) - 1)];
    if constexpr (kCareful) {
      while (held < lengthCode.tokenBits) {
        if (!pull()) return Step::Truncated;
        lengthCode = kLengthTable[(bits >> 1) & ((1u << kLengthIndexBits) - 1)];
      }
    }
    const unsigned length =
        lengthCode.base + static_cast<unsigned>((bits >> lengthCode.extraShift) & lengthCode.extraMask);
    consume(lengthCode.tokenBits);
    if (length == kEndOfStreamLength) return Step::End;

    const bool shortMatch = length == kMinMatchLength;
    const DistanceEntry* table =
        shortMatch ? kDistanceTable<kShortMatchLowBits>.data() : kLongDistanceTable.data();
    const unsigned lowBits = shortMatch ? kShortMatchLowBits : kLowBits;
    DistanceEntry distanceCode = table[bits & ((1u << kDistanceIndexBits) - 1)];
    if constexpr (kCareful) {
      while (held < distanceCode.tokenBits) {
        if (!pull()) return Step::Truncated;
        distanceCode = table[bits & ((1u << kDistanceIndexBits) - 1)];
      }
    }
    const size_t distance =
        distanceCode.high + static_cast<size_t>((bits >> distanceCode.codeBits) & ((1u << lowBits) - 1)) + 1;
    consume(distanceCode.tokenBits);
    CopyMatch(out, distance, length);
    out += length;
    return Step::Next;
  };

  // A token the token table resolved, decoded without a branch on its kind:
  // a literal is copied like a match, from its distance before the literal
  // anchor rather than the output.
  auto resolvedToken = [&](uint32_t entry) {
    // The token's bits are the entry's low byte; the shift by them takes
    // the entry as it is, one step less before the next look-up.
    const unsigned tokenBits = static_cast<uint8_t>(entry);
    const unsigned length = (entry >> 14) & 31;
    const unsigned base = (entry >> 19) & 0xFFF;
    const size_t distance = base + static_cast<size_t>(LowBits(bits, tokenBits) >> ((entry >> 8) & 63));
    const uint8_t* const anchor = (entry & kLiteralFlag) != 0 ? kLiteralAnchor : out;
    ResolvedCopy::Copy(out, anchor - distance, distance, length);
    out += length;
    bits >>= entry & 63;
    held -= tokenBits;
  };

  // ASCII literals one after another until a match, refilling as they go
  // while the input buffer holds enough. Starts on a literal with a full
  // refill's bits, which hold any four literals; the window's room past a
  // block takes the ones written past its end.
  auto asciiLiteralRun = [&] {
    for (;;) {
      for (unsigned i = 0; i < kLiteralsPerRefill; ++i) {
        const LiteralEntry literal = LookupLiteral(bits);
        *out++ = literal.value;
        consume(literal.tokenBits);
        if ((bits & 1) != 0) return;
      }
      if (out >= flushAt || count - position < kRefillBytes) return;
      refill();
    }
  };

  Step step = Step::Next;
  while (step == Step::Next) {
    if (out >= flushAt) {
      stream.write({flushAt - kWriteBlockBytes, kWriteBlockBytes});
      if (flushAt == window + kLastBlockEnd) {
        const uint8_t* const history = flushAt - Exploder::kHistoryBytes;
        std::memmove(window, history, static_cast<size_t>(out - history));
        out -= history - window;
        flushAt = window + Exploder::kHistoryBytes;
      }
      flushAt += kWriteBlockBytes;
    }
    if (count - position < kRefillBytes) {
      step = token.template operator()<true>();
      continue;
    }
    refill();
    if constexpr (!kAscii) {
      // A run of literals, as incompressible data gives, straight from the
      // bit buffer: six literals take 54 of the bits held.
      if ((bits & kRunFlags) == 0) {
        for (unsigned i = 0; i < kRunLiterals; ++i) out[i] = static_cast<uint8_t>(bits >> (9 * i + 1));
        out += kRunLiterals;
        consume(9 * kRunLiterals);
        continue;
      }
    }
    // Tokens the table does not resolve go field by field, with the bits
    // of a fresh refill.
    uint32_t entry = kTokenTable[bits & kTokenIndexMask];
    if (entry == 0) {
      if constexpr (kAscii) {
        // Literals with long codes, as in binary data, come in runs: the
        // branch on each one's flag predicts well there.
        if ((bits & 1) == 0) {
          asciiLiteralRun();
          continue;
        }
      }
      step = token.template operator()<false>();
      continue;
    }
    resolvedToken(entry);
    entry = kTokenTable[bits & kTokenIndexMask];
    if (entry == 0) continue;
    resolvedToken(entry);
    entry = kTokenTable[bits & kTokenIndexMask];
    if (entry == 0) continue;
    resolvedToken(entry);
  }
  const uint8_t* const lastBlock = flushAt - kWriteBlockBytes;
  stream.write({lastBlock, static_cast<size_t>(out - lastBlock)});
  return step == Step::End ? ExplodeOk : ExplodeTruncated;
}

template <class ResolvedCopy>
ExplodeResult Decode(const Stream& stream, LiteralMode mode, DictionarySize size) {
  const bool ascii = mode == LiteralMode::Ascii;
  switch (size) {
    case DictionarySize::Bytes1024:
      return ascii ? Decode<true, 4, ResolvedCopy>(stream) : Decode<false, 4, ResolvedCopy>(stream);
    case DictionarySize::Bytes2048:
      return ascii ? Decode<true, 5, ResolvedCopy>(stream) : Decode<false, 5, ResolvedCopy>(stream);
    case DictionarySize::Bytes4096:
      break;
  }
  return ascii ? Decode<true, 6, ResolvedCopy>(stream) : Decode<false, 6, ResolvedCopy>(stream);
}

}  // namespace
}  // namespace vk::dcl::decode

// The decoding loop for machines with SSSE3: a resolved token's copy takes
// the same steps whatever its distance, a period shorter than a chunk
// repeated by a byte shuffle, so that short periods cost no mispredicted
// branch. Built with -mssse3 and BMI's shifts and masks, which take fewer
// steps per field of a token; run only where the machine has all three.
#include <tmmintrin.h>

#include "archive/dcl/decode_loop.h"

namespace vk::dcl::decode {
namespace {

// By min(distance, chunk): where each byte of the copy's two chunks comes
// from in the chunk loaded, which repeat a shorter period; plain at a chunk.
struct PeriodMasks {
  alignas(16) std::array<uint8_t, kChunk> first;
  alignas(16) std::array<uint8_t, kChunk> second;
};
constexpr std::array<PeriodMasks, kChunk + 1> kPeriodMasks = [] {
  std::array<PeriodMasks, kChunk + 1> masks{};
  for (unsigned period = 1; period <= kChunk; ++period) {
    for (unsigned i = 0; i < kChunk; ++i) {
      masks[period].first[i] = static_cast<uint8_t>(period == kChunk ? i : i % period);
      masks[period].second[i] = static_cast<uint8_t>(period == kChunk ? i : (kChunk + i) % period);
    }
  }
  return masks;
}();

struct ShufflingCopy {
  static void Copy(uint8_t* out, const uint8_t* source, size_t distance, unsigned /*length*/) {
    const size_t period = std::min(distance, kChunk);
    const PeriodMasks& masks = kPeriodMasks[period];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source)),
                                      _mm_load_si128(reinterpret_cast<const __m128i*>(masks.first.data()))));
    // A short period takes both chunks from its one chunk of history; any
    // other takes its second after the first is stored, which a period
    // under two chunks reads back.
    const uint8_t* const second = source + (period & kChunk);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kChunk),
                     _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(second)),
                                      _mm_load_si128(reinterpret_cast<const __m128i*>(masks.second.data()))));
  }
};

}  // namespace

ExplodeResult DecodeShuffling(const Stream& stream, LiteralMode mode, DictionarySize size) {
  return Decode<ShufflingCopy>(stream, mode, size);
}

}  // namespace vk::dcl::decode

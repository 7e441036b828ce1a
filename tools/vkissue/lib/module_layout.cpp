/*
 * Measures a module from its header alone: the signature picks the layout, the sample headers give
 * the sample bytes and the order table gives the pattern count. Their sum is the least size the
 * file may have; a shorter file is refused, a longer one passes. Each check comes before the reads
 * that depend on it.
 */
#include "vkissue/lib/module_layout.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vk::issue {

namespace {

constexpr size_t kTitleBytes = 20;
constexpr size_t kSampleHeaderBytes = 30;
constexpr size_t kSignatureAt = 1080;
constexpr size_t kOrderCount = 128;
// 64 rows of 4 channels with 4 bytes each, 1,024 bytes a pattern.
constexpr size_t kPatternBytes = 64 * 4 * 4;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("not a MOD file the player takes: " + what);
}

}  // namespace

ModuleLayout ReadModuleLayout(std::span<const uint8_t> module) {
  ModuleLayout layout;
  // The size test comes first so that a short file is never read at the signature; it then counts
  // as a 15-instrument module.
  const bool signed31 =
      module.size() >= kSignatureAt + 4 &&
      (std::equal(module.begin() + kSignatureAt, module.begin() + kSignatureAt + 4, "M.K.") ||
       std::equal(module.begin() + kSignatureAt, module.begin() + kSignatureAt + 4, "FLT4"));
  layout.instruments = signed31 ? 31 : 15;
  const size_t songAt = kTitleBytes + static_cast<size_t>(layout.instruments) * kSampleHeaderBytes;
  const size_t patternsAt = songAt + 2 + kOrderCount + (signed31 ? 4 : 0);  // 1,084 or 600
  if (module.size() < patternsAt) Fail(std::to_string(module.size()) + " bytes, shorter than its header");
  size_t sampleBytes = 0;
  for (int i = 0; i < layout.instruments; ++i) {
    const size_t at = kTitleBytes + static_cast<size_t>(i) * kSampleHeaderBytes + 22;
    // Lengths are big-endian counts of 16-bit words: bytes 01h 00h mean 256 words, so 512 bytes.
    sampleBytes += 2 * static_cast<size_t>((module[at] << 8) | module[at + 1]);
  }
  const uint8_t songLength = module[songAt];
  if (songLength < 1 || songLength > kOrderCount) Fail("song length " + std::to_string(songLength));
  const auto orders = module.subspan(songAt + 2, kOrderCount);
  if (std::any_of(orders.begin(), orders.end(), [](uint8_t o) { return o > 0x7F; }))
    Fail("pattern number above 127");
  // All 128 orders count, even those past the song length. Patterns are numbered from 0, so a
  // highest number of 5 means 6 patterns.
  layout.patterns = *std::max_element(orders.begin(), orders.end()) + 1;
  layout.expectedBytes = patternsAt + static_cast<size_t>(layout.patterns) * kPatternBytes + sampleBytes;
  if (module.size() < layout.expectedBytes) {
    Fail(std::to_string(module.size()) + " bytes where its patterns and samples take " +
         std::to_string(layout.expectedBytes));
  }
  return layout;
}

}  // namespace vk::issue

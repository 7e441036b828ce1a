#pragma once
// Earlier occurrences of the string at each position of the encoder's
// buffer, through binary trees: one per hash of the leading 3 bytes, each
// holding positions of the window sorted by the strings that start there,
// the most recent at the root. Walking down from the root meets, for every
// length, the nearest occurrence at least that long, so one descent gives
// every match worth weighing; the same descent inserts the position. Pairs,
// for 2-byte matches, are looked up in a table of their latest positions.
// The trees may order strings by a prefix only (the nice length): in long
// repeats every descent then ends at the first string that agrees that far,
// which takes the older one's place; each position keeps the one it
// replaced, so that the longest match is looked for among those too.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "archive/dcl/bytes.h"
#include "archive/dcl/format.h"

namespace vk::dcl {

struct Match {
  uint16_t length;
  uint16_t distance;
};

struct Found {
  // Matches of 3 bytes and more, of increasing length and distance: each the
  // nearest that is at least its length (nearest among those the descent
  // reached, when it was cut short; past the nice length, among the
  // strings replaced in turn, followed to their ends).
  std::span<const Match> matches;
  // The nearest earlier occurrence of the position's first 2 bytes, 0 for none.
  size_t pairDistance;
};

// How far a and b agree, from `from` up to `limit`. Inline: every node of a
// descent calls it, and most agreements end within its first 8 bytes.
[[nodiscard]] inline size_t CommonLength(const uint8_t* a, const uint8_t* b, size_t from, size_t limit) {
  size_t length = from;
  while (length + 8 <= limit) {
    const uint64_t difference = LoadLittleEndian64(a + length) ^ LoadLittleEndian64(b + length);
    if (difference != 0) return length + static_cast<size_t>(std::countr_zero(difference) / 8);
    length += 8;
  }
  while (length < limit && a[length] == b[length]) ++length;
  return length;
}

class MatchFinder {
 public:
  // Positions index `buffer`. A descent stops after `maxSteps` nodes; the
  // trees order strings by their first `niceLength` bytes.
  MatchFinder(const uint8_t* buffer, size_t maxDistance, unsigned maxSteps, size_t niceLength);

  // Forgets every position, for a new input.
  void Reset();
  // Looks `position` up and inserts it; `available` bytes follow it in the
  // buffer. Positions go in order; one left out only weakens later searches.
  Found Find(size_t position, size_t available);
  // Only inserts `position`.
  void Insert(size_t position, size_t available);

  // Tree nodes are kept for this many positions back, more than the largest
  // distance.
  static constexpr size_t kCycleBytes = 2 * kMaxDistance;
  // The trees are found by a hash of their strings' first 3 bytes.
  static constexpr unsigned kTreeBits = 14;

 private:
  static constexpr uint32_t kNone = 0;  // positions are kept plus one

  // Notes the position's byte pair; the distance back to its last one, 0 for none.
  size_t Enter(size_t position, size_t available);
  template <bool kReport>
  size_t Descend(size_t position, size_t available);

  const uint8_t* buffer_;
  size_t maxDistance_;
  unsigned maxSteps_;
  size_t niceLength_;
  static constexpr size_t kRoots = size_t{1} << kTreeBits;
  static constexpr size_t kPairs = size_t{1} << 16;
  static constexpr size_t kChildren = 2 * kCycleBytes;

  std::unique_ptr<uint32_t[]> root_;      // by hash of the leading 3 bytes
  std::unique_ptr<uint16_t[]> lastPair_;  // the latest position of each byte pair, modulo 2^16
  std::unique_ptr<uint32_t[]> children_;  // smaller and larger child of each position in the cycle
  std::unique_ptr<uint32_t[]> replaced_;  // the position each one replaced in its tree, or kNone
  std::array<Match, kMaxMatchLength> found_{};
};

}  // namespace vk::dcl

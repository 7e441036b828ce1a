#pragma once
// Hash chains over the encoder's input: for a position, the nearest earlier
// occurrence of each length that the chains reach, nearest first.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "archive/dcl/format.h"

namespace vk::dcl {

struct Match {
  uint16_t length;
  uint16_t distance;
};

class MatchFinder {
 public:
  MatchFinder(std::span<const uint8_t> input, size_t maxDistance);

  // Matches of 3 bytes and more at `position`, of increasing length and
  // distance: each is the nearest found that is at least its length, and
  // none is longer than `maxLength`. Positions must be inserted in order,
  // each after its own look-up.
  std::span<const Match> Find(size_t position, size_t maxLength);
  // The distance of the nearest earlier occurrence of the 2 bytes at
  // `position`, 0 when there is none.
  [[nodiscard]] size_t PairDistance(size_t position) const;
  void Insert(size_t position);

 private:
  static constexpr unsigned kHashBits = 15;
  static constexpr size_t kChainBytes = kMaxDistance;  // the chains need to reach no further back
  static constexpr unsigned kMaxChainSteps = 96;
  static constexpr uint32_t kNone = 0;  // positions are kept plus one

  [[nodiscard]] size_t MatchLength(size_t earlier, size_t position, size_t maxLength) const;

  std::span<const uint8_t> input_;
  size_t maxDistance_;
  std::vector<uint32_t> head_;
  std::vector<uint32_t> chain_;
  std::vector<uint32_t> pairHead_;
  std::array<Match, kMaxMatchLength> found_{};
};

}  // namespace vk::dcl

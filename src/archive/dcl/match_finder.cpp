#include "archive/dcl/match_finder.h"

#include <algorithm>

namespace vk::dcl {

namespace {

constexpr size_t kPairBytes = 2;
constexpr size_t kKeyBytes = 3;
constexpr size_t kCycleMask = MatchFinder::kCycleBytes - 1;
static_assert((MatchFinder::kCycleBytes & kCycleMask) == 0);
// How many replaced strings a match that reaches the nice length is
// compared with, nearest first. In images, rows repeat with small changes:
// a farther copy of a row often goes on longer than the nearer ones.
constexpr unsigned kReplacedSteps = 32;

uint32_t Pair(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8;
}

// The tree that holds strings starting with p's first 3 bytes (among others).
uint32_t TreeOf(const uint8_t* p) {
  const uint32_t key = Pair(p) | uint32_t{p[2]} << 16;
  return (key * 2654435761u) >> (32 - MatchFinder::kTreeBits);
}

}  // namespace

MatchFinder::MatchFinder(const uint8_t* buffer, size_t maxDistance, unsigned maxSteps, size_t niceLength)
    : buffer_(buffer),
      maxDistance_(maxDistance),
      maxSteps_(maxSteps),
      niceLength_(niceLength),
      root_(new uint32_t[kRoots]),
      lastPair_(new uint16_t[kPairs]),
      children_(new uint32_t[kChildren]),
      replaced_(new uint32_t[kCycleBytes]) {}

// A node's children are written when it is inserted, before anything reads them.
void MatchFinder::Reset() {
  std::fill_n(root_.get(), kRoots, kNone);
  std::fill_n(lastPair_.get(), kPairs, 0);
}

template <bool kReport>
size_t MatchFinder::Descend(size_t position, size_t available) {
  const uint8_t* here = buffer_ + position;
  uint32_t& root = root_[TreeOf(here)];
  uint32_t candidate = root;
  uint32_t* smaller = &children_[2 * (position & kCycleMask)];  // where the next smaller node hangs
  uint32_t* larger = smaller + 1;
  root = static_cast<uint32_t>(position + 1);
  uint32_t& replaced = replaced_[position & kCycleMask];
  replaced = kNone;
  const size_t limit = std::min(available, niceLength_);
  size_t smallerLength = 0;
  size_t largerLength = 0;
  size_t best = kPairBytes;
  size_t count = 0;
  for (unsigned steps = maxSteps_;; --steps) {
    const size_t distance = position + 1 - candidate;
    if (candidate == kNone || distance > maxDistance_ || steps == 0) {
      *smaller = *larger = kNone;
      break;
    }
    uint32_t* node = &children_[2 * ((candidate - 1) & kCycleMask)];
    const uint8_t* there = here - distance;
    size_t length = std::min(smallerLength, largerLength);
    if (there[length] == here[length]) {
      length = CommonLength(there, here, length + 1, limit);
      if (length > best) {
        best = length;
        if constexpr (kReport)
          found_[count++] = {static_cast<uint16_t>(length), static_cast<uint16_t>(distance)};
      }
      if (length == limit) {
        // As far as the look-ahead shows, the strings are the same: the
        // nearer one takes the older one's place.
        *smaller = node[0];
        *larger = node[1];
        replaced = candidate;
        break;
      }
    }
    if (there[length] < here[length]) {
      *smaller = candidate;
      smaller = node + 1;
      candidate = *smaller;
      smallerLength = length;
    } else {
      *larger = candidate;
      larger = node;
      candidate = *larger;
      largerLength = length;
    }
  }
  return count;
}

size_t MatchFinder::Enter(size_t position, size_t available) {
  // The next position's root and pair, while this one descends.
  if (available > kKeyBytes) {
    __builtin_prefetch(&root_[TreeOf(buffer_ + position + 1)]);
    __builtin_prefetch(&lastPair_[Pair(buffer_ + position + 1)]);
  }
  // Only the low bits of the position are kept: a distance they give is
  // taken when the bytes there are the pair, which holds for the nearest.
  const uint32_t pair = Pair(buffer_ + position);
  uint16_t& last = lastPair_[pair];
  const size_t distance = static_cast<uint16_t>(position - last);
  last = static_cast<uint16_t>(position);
  const bool found = distance != 0 && distance <= std::min(position, maxDistance_) &&
                     Pair(buffer_ + position - distance) == pair;
  return found ? distance : 0;
}

Found MatchFinder::Find(size_t position, size_t available) {
  if (available < kPairBytes) return {{}, 0};
  const size_t pairDistance = Enter(position, available);
  size_t count = available < kKeyBytes ? 0 : Descend<true>(position, available);
  if (count != 0 && found_[count - 1].length == niceLength_) {
    const uint8_t* here = buffer_ + position;
    const size_t limit = std::min<size_t>(available, kMaxMatchLength);
    Match& nearest = found_[count - 1];
    size_t best = CommonLength(here - nearest.distance, here, niceLength_, limit);
    nearest.length = static_cast<uint16_t>(best);
    // Positions are slots of the cycle, which holds more than the window:
    // one in reach has not been overwritten yet.
    uint32_t older = replaced_[(position - nearest.distance) & kCycleMask];
    for (unsigned steps = kReplacedSteps; steps != 0 && older != kNone && best < limit; --steps) {
      const size_t distance = position + 1 - older;
      if (distance > maxDistance_) break;
      const size_t length = CommonLength(here - distance, here, niceLength_, limit);
      if (length > best) {
        best = length;
        found_[count++] = {static_cast<uint16_t>(length), static_cast<uint16_t>(distance)};
      }
      older = replaced_[(older - 1) & kCycleMask];
    }
  }
  return {{found_.data(), count}, pairDistance};
}

void MatchFinder::Insert(size_t position, size_t available) {
  if (available < kPairBytes) return;
  Enter(position, available);
  if (available >= kKeyBytes) Descend<false>(position, available);
}

}  // namespace vk::dcl

#include "archive/dcl/match_finder.h"

#include <bit>

#include "archive/dcl/bytes.h"

namespace vk::dcl {

namespace {

constexpr size_t kHashedBytes = 3;

uint32_t Hash3(const uint8_t* p, unsigned bits) {
  const uint32_t v = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
  return (v * 2654435761u) >> (32 - bits);
}

uint32_t Pair(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8;
}

}  // namespace

MatchFinder::MatchFinder(std::span<const uint8_t> input, size_t maxDistance)
    : input_(input),
      maxDistance_(maxDistance),
      head_(size_t{1} << kHashBits, kNone),
      chain_(kChainBytes, kNone),
      pairHead_(size_t{1} << 16, kNone) {}

size_t MatchFinder::MatchLength(size_t earlier, size_t position, size_t maxLength) const {
  const uint8_t* a = input_.data() + earlier;
  const uint8_t* b = input_.data() + position;
  size_t length = 0;
  while (length + 8 <= maxLength) {
    const uint64_t difference = LoadLittleEndian64(a + length) ^ LoadLittleEndian64(b + length);
    if (difference != 0) return length + static_cast<size_t>(std::countr_zero(difference) / 8);
    length += 8;
  }
  while (length < maxLength && a[length] == b[length]) ++length;
  return length;
}

std::span<const Match> MatchFinder::Find(size_t position, size_t maxLength) {
  if (maxLength < kHashedBytes || position + kHashedBytes > input_.size()) return {};
  const uint8_t* here = input_.data() + position;
  size_t count = 0;
  size_t best = kHashedBytes - 1;
  uint32_t candidate = head_[Hash3(here, kHashBits)];
  for (unsigned steps = kMaxChainSteps; candidate != kNone && steps != 0; --steps) {
    const size_t earlier = candidate - 1;
    const size_t distance = position - earlier;
    if (distance > maxDistance_) break;
    if (input_[earlier + best] == here[best]) {
      const size_t length = MatchLength(earlier, position, maxLength);
      if (length > best) {
        found_[count++] = {static_cast<uint16_t>(length), static_cast<uint16_t>(distance)};
        best = length;
        if (length == maxLength) break;
      }
    }
    const uint32_t next = chain_[earlier % kChainBytes];
    if (next >= candidate) break;  // that slot has been taken by a later position
    candidate = next;
  }
  return {found_.data(), count};
}

size_t MatchFinder::PairDistance(size_t position) const {
  if (position + 2 > input_.size()) return 0;
  const uint32_t earlier = pairHead_[Pair(input_.data() + position)];
  return earlier == kNone ? 0 : position - (earlier - 1);
}

void MatchFinder::Insert(size_t position) {
  const auto stored = static_cast<uint32_t>(position + 1);
  if (position + 2 <= input_.size()) pairHead_[Pair(input_.data() + position)] = stored;
  if (position + kHashedBytes <= input_.size()) {
    uint32_t& head = head_[Hash3(input_.data() + position, kHashBits)];
    chain_[position % kChainBytes] = head;
    head = stored;
  }
}

}  // namespace vk::dcl

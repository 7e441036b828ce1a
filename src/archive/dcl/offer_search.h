#pragma once
// The searching half of the encoder: for each position of one segment of a
// parse block, the steps worth weighing from there. A segment is searched
// with trees of its own, which first take the dictionary's reach of bytes
// before it; so segments can be searched at once, on several threads, and
// what each offers depends on the input alone, not on how many there are.
// The weighing half reads the offers in order.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "archive/dcl/format.h"
#include "archive/dcl/match_finder.h"

namespace vk::dcl {

enum class Search : uint8_t {
  Fast,        // bounded descents, long matches followed without searching inside them
  Exhaustive,  // every match at every position weighed: the smallest stream the format allows
};

// From `source`, an offset in the parse block, a copy from `distance` back
// of any length in (shorter, longest]: the weighing takes those it judges
// worth it (every one, for an exhaustive search).
struct Offer {
  uint32_t source;
  uint16_t shorter;
  uint16_t longest;
  uint16_t distance;
  uint16_t distanceBits;  // of the distance code, low bits included
};

// One segment's offers, by the position they were found at; each position's
// sources are at most that position, their ends beyond it.
struct SegmentOffers {
  std::vector<Offer> offers;
  std::vector<uint32_t> ends;  // for each position of the segment, the end of its offers
  std::exception_ptr failure;
  std::atomic<bool> ready = false;
};

class OfferSearch {
 public:
  OfferSearch(const uint8_t* buffer, DictionarySize size, Search search);

  // Offers for positions [from, to) of the block [blockStart, blockEnd) of
  // the buffer, whose first `filled` bytes hold input.
  void Find(size_t blockStart, size_t blockEnd, size_t from, size_t to, size_t filled, SegmentOffers& out);

 private:
  struct Followed {
    size_t end;
    uint16_t distance;
  };
  // Where the latest run of each byte value begins and ends.
  struct Run {
    size_t start;
    size_t end;  // 0 for none
  };

  std::span<const Match> WithRepeat(std::span<const Match> found, Match repeat);

  const uint8_t* buffer_;
  size_t dictionaryBytes_;
  unsigned lowBits_;
  bool exhaustive_;
  MatchFinder finder_;
  // The matches found where a long match starts, followed through it.
  std::vector<Followed> followed_;
  std::array<Run, 256> runs_{};
  std::array<Match, kMaxMatchLength> merged_{};
  std::array<Match, kMaxMatchLength> withRepeat_{};
};

}  // namespace vk::dcl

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

// A match found where a long match began, as far as it goes (a position of
// the buffer).
struct FollowedMatch {
  uint32_t end;
  uint16_t distance;
  uint16_t distanceBits;
};

// From position `from` of the buffer on, the positions marked inside a
// follow lie inside a long match that was followed rather than searched:
// each is offered every match found where it began
// (followedMatches[first, first + count)), as far as it goes and one byte
// short of that, and the first that reaches `resume`, where the search went
// on, as far as there.
struct Follow {
  uint32_t from;
  uint32_t resume;
  uint32_t first;
  uint32_t count;
};

// A segment's offers are handed over in batches of this many positions, so
// that the weighing can go on while the rest of the segment is searched.
inline constexpr size_t kBatchPositions = 4096;

// One batch's offers, by the position they were found at; each position's
// sources are at most that position, their ends beyond it. A batch is
// written by one search and read once `ready`.
struct OfferBatch {
  // For each position of the batch, the end of its offers, and whether it
  // lies inside the latest follow.
  static constexpr uint32_t kInsideFollow = uint32_t{1} << 31;
  std::vector<Offer> offers;
  std::vector<uint32_t> ends;
  // The follow that the batch's first position lies inside, if any, first.
  std::vector<Follow> follows;
  std::vector<FollowedMatch> followedMatches;
  std::exception_ptr failure;
  std::atomic<bool> ready = false;
};

class OfferSearch {
 public:
  OfferSearch(const uint8_t* buffer, DictionarySize size, Search search);

  // Offers for positions [from, to) of the block [blockStart, blockEnd) of
  // the buffer, whose first `filled` bytes hold input, into `batches`, one
  // for each kBatchPositions from `from`, each made ready when done.
  void Find(size_t blockStart, size_t blockEnd, size_t from, size_t to, size_t filled, OfferBatch* batches);

 private:
  struct Followed {
    size_t end;
    uint16_t distance;
  };
  // Where a run of one byte value begins and ends.
  struct Run {
    size_t start;
    size_t end;  // 0 for none
  };
  static constexpr size_t kRememberedRuns = 16;
  using RecentRuns = std::array<Run, kRememberedRuns>;  // the latest first

  std::span<const Match> WithRepeat(std::span<const Match> found, Match repeat);

  const uint8_t* buffer_;
  size_t dictionaryBytes_;
  unsigned lowBits_;
  bool exhaustive_;
  MatchFinder finder_;
  // The matches found where a long match starts, followed through it.
  std::vector<Followed> followed_;
  std::array<RecentRuns, 256> runs_{};  // of each byte value
  std::array<Match, kMaxMatchLength> merged_{};
  std::array<Match, kMaxMatchLength> withRepeat_{};
};

}  // namespace vk::dcl

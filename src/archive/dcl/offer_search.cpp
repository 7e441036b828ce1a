#include "archive/dcl/offer_search.h"

#include <algorithm>

#include "archive/dcl/tables.h"

namespace vk::dcl {

namespace {

// A fast search descends this many nodes at most. A match at least
// kFollowLength long is followed to its end without searching the positions
// inside it, but for the last kResumeBeforeEnd; it goes on at each of them
// instead, shortened. Those positions still go into the trees, unless the
// match is a run or a short period (no farther than kRunDistance), whose
// positions the trees would only hold as long lists. A run is followed from
// kFollowRunLength on: a descent inside one walks such a list.
constexpr unsigned kFastSteps = 64;
constexpr size_t kFollowLength = 96;
constexpr size_t kFollowRunLength = 48;
constexpr size_t kResumeBeforeEnd = 16;
constexpr size_t kRunDistance = 64;
// Of the positions inside a copy from farther back, the trees take the first
// kInsertAllFirst, where a later copy of it is likeliest to begin, and every
// other one after them: a later match found a byte off costs little, and
// inserting among the trees' other copies of the same bytes is most of the
// time spent on pictures. After the first, they leave out those inside a
// run that goes on for kInsertRunBytes more, or to the input's end:
// inserting one walks the long list of its byte's tree, and later runs find
// it among the runs remembered.
constexpr size_t kInsertAllFirst = 20;
constexpr size_t kInsertRunBytes = 32;
constexpr unsigned kExhaustiveSteps = kMaxDistance;
// The latest kRememberedRuns runs of each byte are remembered: in images the
// same run some rows up, not the nearest, is often the one whose row goes on
// alike. A run shorter than kRememberedRun is not remembered while the latest
// is still in reach.
constexpr size_t kRememberedRun = 64;
// A fast search's trees tell strings apart by this many bytes: in long
// repeats, where every string agrees with many others, a descent ends at the
// first that agrees this far instead of comparing hundreds of bytes at each
// node on its way. An exhaustive one tells them apart as far as a match goes.
constexpr size_t kFastNiceLength = 192;

uint16_t DistanceBits(size_t distance, unsigned lowBits) {
  return static_cast<uint16_t>(kDistanceCodeBits[(distance - 1) >> lowBits] + lowBits);
}

// Whether the byte before `bytes` repeats over their first `length`.
bool RunGoesOn(const uint8_t* bytes, size_t length) {
  return CommonLength(bytes - 1, bytes, 0, length) == length;
}

// Whether a run of one byte at least kFollowLength long begins one byte
// before `bytes`, of which `available` are in the block.
bool StartsLongRun(const uint8_t* bytes, size_t available) {
  return bytes[-1] == bytes[0] && bytes[-2] != bytes[0] && available >= kFollowLength &&
         RunGoesOn(bytes, kFollowLength);
}

}  // namespace

OfferSearch::OfferSearch(const uint8_t* buffer, DictionarySize size, Search search)
    : buffer_(buffer),
      dictionaryBytes_(DictionaryBytes(size)),
      lowBits_(LowDistanceBits(size)),
      exhaustive_(search == Search::Exhaustive),
      finder_(buffer, DictionaryBytes(size), exhaustive_ ? kExhaustiveSteps : kFastSteps,
              exhaustive_ ? kMaxMatchLength : kFastNiceLength) {}

void OfferSearch::Find(size_t blockStart, size_t blockEnd, size_t from, size_t to, size_t filled,
                       OfferBatch* batches) {
  // The search begins the dictionary's reach before the segment, offering
  // nothing there, so that at the segment the trees hold what they would
  // had it begun with the input.
  const size_t primed = from - std::min(from, dictionaryBytes_);
  OfferBatch* batch = nullptr;  // the batch being written; none before the segment
  // Copies of 2 bytes are offered only from the pair table, with the short
  // distance code; any other step shorter than 3 bytes, as one near the
  // block's end would be, is left out.
  const auto offer = [&](size_t source, size_t shorter, size_t longest, size_t distance)
      __attribute__((always_inline)) {
    if (batch != nullptr && longest > kMinMatchLength) {
      batch->offers.push_back({static_cast<uint32_t>(source), static_cast<uint16_t>(shorter),
                               static_cast<uint16_t>(longest), static_cast<uint16_t>(distance),
                               DistanceBits(distance, lowBits_)});
    }
  };
  size_t resume = primed;  // where the search resumes inside the match followed
  const auto recordFollow = [&](size_t first) {
    batch->follows.push_back({static_cast<uint32_t>(first), static_cast<uint32_t>(resume),
                              static_cast<uint32_t>(batch->followedMatches.size()),
                              static_cast<uint32_t>(followed_.size())});
    for (const Followed& match : followed_) {
      batch->followedMatches.push_back(
          {static_cast<uint32_t>(match.end), match.distance, DistanceBits(match.distance, lowBits_)});
    }
  };
  bool inside = false;
  const auto record = [&](size_t position) {
    if (batch == nullptr) return;
    batch->ends.push_back(static_cast<uint32_t>(batch->offers.size()) |
                          (inside ? OfferBatch::kInsideFollow : 0));
    if (batch->ends.size() == kBatchPositions || position + 1 == to) {
      batch->ready.store(true, std::memory_order_release);
      batch->ready.notify_one();
    }
  };

  finder_.Reset();
  runs_.fill({});
  followed_.clear();
  size_t followedFrom = primed;  // where the match followed begins
  for (size_t position = primed; position < to; record(position), ++position) {
    if (position >= from && (position - from) % kBatchPositions == 0) {
      batch = &batches[(position - from) / kBatchPositions];
      batch->offers.clear();
      batch->ends.clear();
      batch->follows.clear();
      batch->followedMatches.clear();
      if (position < resume) recordFollow(position);
    }
    inside = false;
    const size_t at = position - blockStart;
    const size_t room = std::min<size_t>(kMaxMatchLength, blockEnd - position);
    const uint8_t* const bytes = buffer_ + position;
    if (position < resume && followed_.back().distance > kRunDistance &&
        StartsLongRun(bytes, blockEnd - position)) {
      // A run inside a copy from afar is cheaper sent as a run.
      resume = position;
    }
    if (position < resume) {
      inside = true;
      const size_t into = position - followedFrom;
      if (followed_.back().distance > kRunDistance &&
          (into < kInsertAllFirst ||
           (position % 2 == 0 && !RunGoesOn(bytes, std::min(kInsertRunBytes, filled - position))))) {
        finder_.Insert(position, filled - position);
      }
      continue;
    }

    const Found found = finder_.Find(position, filled - position);
    std::span<const Match> matches = found.matches;
    if (!followed_.empty()) {
      if (position == resume && !matches.empty() && matches.back().distance != followed_.back().distance) {
        // A match found where the search resumes may have begun inside the
        // followed one: it is offered from each position it holds from.
        const size_t distance = matches.back().distance;
        const size_t reach = position + std::min<size_t>(matches.back().length, room);
        size_t earliest = position;
        while (earliest > std::max(followedFrom, blockStart) && earliest > distance + 1 &&
               reach - earliest < kMaxMatchLength &&
               buffer_[earliest - 1] == buffer_[earliest - 1 - distance]) {
          --earliest;
        }
        for (size_t source = earliest; source < position; ++source) {
          offer(source - blockStart, reach - source - 1, reach - source, distance);
        }
      }
      // The followed match's distances: the trees may not hold the
      // positions that would find them.
      const size_t limit = std::min<size_t>(kMaxMatchLength, filled - position);
      for (const Followed& match : followed_) {
        if (match.end <= position) continue;
        const size_t length = std::min(match.end - position, limit);
        matches = WithRepeat(matches, {static_cast<uint16_t>(length), match.distance});
      }
      if (position >= followed_.back().end) followed_.clear();
    }
    if (batch != nullptr && room >= kMinMatchLength && found.pairDistance != 0 &&
        found.pairDistance <= kMaxShortMatchDistance) {
      batch->offers.push_back({static_cast<uint32_t>(at), kMinMatchLength - 1, kMinMatchLength,
                               static_cast<uint16_t>(found.pairDistance),
                               DistanceBits(found.pairDistance, kShortMatchLowBits)});
    }
    size_t shorter = kMinMatchLength;
    for (const Match& match : matches) {
      const size_t longest = std::min<size_t>(match.length, room);
      if (longest <= shorter) continue;
      offer(at, shorter, longest, match.distance);
      shorter = longest;
    }
    if (exhaustive_ || matches.empty()) continue;
    const Match last = matches.back();
    const bool follows = last.length >= (last.distance == 1 ? kFollowRunLength : kFollowLength);
    if (follows) {
      followed_.clear();
      for (const Match& match : matches) followed_.push_back({position + match.length, match.distance});
      // The longest may go on past the longest length a step can have.
      Followed& longest = followed_.back();
      if (last.length == kMaxMatchLength) {
        longest.end = position + CommonLength(buffer_ + position - longest.distance, buffer_ + position,
                                              kMaxMatchLength, blockEnd - position);
      }
      followedFrom = position;
      resume = std::max(position, longest.end - std::min(longest.end, kResumeBeforeEnd));
      if (batch != nullptr) recordFollow(position + 1);
    }
    if (last.distance == 1 && at != 0 && position >= 2 && bytes[-2] != bytes[0]) {
      // A run begins a byte back. The trees may not lead from there to the
      // last runs of that byte, the positions near their ends lying across
      // the way: each is offered as it stands, from as near its end as this
      // one's length allows, when it goes on longer than the nearer ones.
      const size_t runFrom = position - 1;
      const size_t runEnd = follows ? followed_.back().end : position + last.length;
      RecentRuns& runs = runs_[bytes[0]];
      size_t longest = 0;
      for (const Run& run : runs) {
        const size_t there = std::max(run.start, run.end - std::min(run.end, runEnd - runFrom));
        if (run.end == 0 || runFrom - there > dictionaryBytes_) continue;
        const size_t length = CommonLength(buffer_ + there, bytes - 1, 0,
                                           std::min<size_t>(kMaxMatchLength, blockEnd - runFrom));
        if (length > longest) {
          offer(at - 1, kMinMatchLength, length, runFrom - there);
          longest = length;
        }
      }
      if (runEnd - runFrom >= kRememberedRun || runFrom - runs.front().start > dictionaryBytes_) {
        std::copy_backward(runs.begin(), runs.end() - 1, runs.end());
        runs.front() = {runFrom, runEnd};
      }
    }
  }
}

// `found` with one more match, unless a nearer one is as long.
std::span<const Match> OfferSearch::WithRepeat(std::span<const Match> found, Match repeat) {
  if (repeat.length <= kMinMatchLength) return found;
  size_t count = 0;
  size_t k = 0;
  for (; k < found.size() && found[k].distance <= repeat.distance; ++k) {
    if (found[k].length >= repeat.length) return found;
    if (found[k].distance < repeat.distance) merged_[count++] = found[k];
  }
  merged_[count++] = repeat;
  for (; k < found.size(); ++k) {
    if (found[k].length > repeat.length) merged_[count++] = found[k];
  }
  std::copy_n(merged_.begin(), count, withRepeat_.begin());
  return {withRepeat_.data(), count};
}

}  // namespace vk::dcl

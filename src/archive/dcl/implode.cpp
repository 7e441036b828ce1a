#include "archive/dcl/implode.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "archive/dcl/tables.h"

namespace vk::dcl {

namespace {

// The parse runs over blocks of this many bytes; no token crosses a block's
// end. A multiple of the finder's cycle, so that the buffer slides by one.
constexpr size_t kParseBlockBytes = size_t{1} << 18;
static_assert(kParseBlockBytes % MatchFinder::kCycleBytes == 0);
constexpr size_t kHistoryBytes = MatchFinder::kCycleBytes;
constexpr size_t kBufferBytes = kHistoryBytes + kParseBlockBytes + kMaxMatchLength;

// A fast search descends this many nodes at most. A match at least
// kFollowLength long is followed to its end without searching the positions
// inside it, but for the last kResumeBeforeEnd; it goes on at each of them
// instead, shortened. Those positions still go into the trees, unless the
// match is a run or a short period (no farther than kRunDistance), whose
// positions the trees would only hold as long lists.
constexpr unsigned kFastSteps = 64;
constexpr size_t kFollowLength = 96;
constexpr size_t kResumeBeforeEnd = 16;
constexpr size_t kRunDistance = 64;
// Of the positions inside a copy from farther back, the trees take the first
// kInsertAllFirst, where a later copy of it is likeliest to begin, and every
// other one after them: a later match found a byte off costs little, and
// inserting among the trees' other copies of the same bytes is most of the
// time spent on pictures.
constexpr size_t kInsertAllFirst = 16;
constexpr unsigned kExhaustiveSteps = kMaxDistance;
// The latest run of each byte is remembered, unless a shorter one than this
// would displace it while it is still in reach.
constexpr size_t kRememberedRun = 64;
// A fast search's trees tell strings apart by this many bytes: in long
// repeats, where every string agrees with many others, a descent ends at the
// first that agrees this far instead of comparing hundreds of bytes at each
// node on its way. An exhaustive one tells them apart as far as a match goes.
constexpr size_t kFastNiceLength = 192;

constexpr unsigned kLiteralToken = 1;  // the length of a literal in the parse
constexpr uint64_t kUnreached = std::numeric_limits<uint64_t>::max();
constexpr unsigned kFlagBits = 1;
constexpr unsigned kBinaryLiteralBits = 8;

struct Costs {
  std::array<uint32_t, 256> literal{};
  std::array<uint32_t, kMaxMatchLength + 1> length{};  // flag, length code and extra bits
  std::array<uint32_t, 64> distanceHigh{};             // distance code bits by high part
  // The longest length from this one on that costs the same.
  std::array<uint16_t, kMaxMatchLength + 2> lastOfCost{};
};

constexpr Costs MakeCosts(LiteralMode mode) {
  Costs costs;
  for (unsigned value = 0; value < 256; ++value) {
    costs.literal[value] =
        kFlagBits + (mode == LiteralMode::Ascii ? kLiteralCodeBits[value] : kBinaryLiteralBits);
  }
  for (unsigned length = kMinMatchLength; length <= kMaxMatchLength; ++length) {
    const unsigned symbol = LengthSymbol(length);
    costs.length[length] = kFlagBits + kLengthCodeBits[symbol] + kLengthExtraBits[symbol];
  }
  for (unsigned high = 0; high < 64; ++high) costs.distanceHigh[high] = kDistanceCodeBits[high];
  costs.lastOfCost[kMaxMatchLength + 1] = kMaxMatchLength + 1;
  costs.lastOfCost[kMaxMatchLength] = kMaxMatchLength;
  for (unsigned length = kMaxMatchLength; length-- > kMinMatchLength;) {
    costs.lastOfCost[length] = costs.length[length] == costs.length[length + 1]
                                   ? costs.lastOfCost[length + 1]
                                   : static_cast<uint16_t>(length);
  }
  return costs;
}

constexpr Costs kBinaryCosts = MakeCosts(LiteralMode::Binary);
constexpr Costs kAsciiCosts = MakeCosts(LiteralMode::Ascii);

// Whether a run of one byte at least kFollowLength long begins one byte
// before `bytes`, of which `available` are in the block.
bool StartsLongRun(const uint8_t* bytes, size_t available) {
  return bytes[-1] == bytes[0] && bytes[-2] != bytes[0] && available >= kFollowLength &&
         CommonLength(bytes - 1, bytes, 0, kFollowLength) == kFollowLength;
}

}  // namespace

Imploder::Imploder(LiteralMode mode, DictionarySize size, Search search)
    : mode_(mode),
      size_(size),
      lowBits_(LowDistanceBits(size)),
      exhaustive_(search == Search::Exhaustive),
      buffer_(new uint8_t[kBufferBytes]),
      finder_(buffer_.get(), DictionaryBytes(size),
              search == Search::Exhaustive ? kExhaustiveSteps : kFastSteps,
              search == Search::Exhaustive ? kMaxMatchLength : kFastNiceLength),
      arrival_(new uint64_t[kParseBlockBytes + 1]) {}

void Imploder::Fill(const ReadOperation& read) {
  while (!inputEnded_ && filled_ < kBufferBytes) {
    const size_t n =
        std::min(read({buffer_.get() + filled_, kBufferBytes - filled_}), kBufferBytes - filled_);
    if (n == 0) inputEnded_ = true;
    filled_ += n;
  }
}

void Imploder::Implode(const ReadOperation& read, const WriteOperation& write) {
  finder_.Reset();
  runs_.fill({});
  filled_ = 0;
  inputEnded_ = false;
  writer_.PutByte(static_cast<uint8_t>(mode_));
  writer_.PutByte(static_cast<uint8_t>(size_));
  Fill(read);
  // Every position of a block has its whole look-ahead in the buffer, or the
  // input ends within it.
  size_t start = 0;
  while (start < filled_) {
    const size_t end = std::min(start + kParseBlockBytes, filled_);
    Parse(start, end);
    Send(start, end);
    write(writer_.WholeBytes());
    writer_.ForgetWholeBytes();
    if (end == filled_) break;
    const size_t delta = end - kHistoryBytes;
    std::memmove(buffer_.get(), buffer_.get() + delta, filled_ - delta);
    filled_ -= delta;
    finder_.Slide(delta);
    for (Run& run : runs_) run = run.start >= delta ? Run{run.start - delta, run.end - delta} : Run{};
    start = kHistoryBytes;
    Fill(read);
  }

  const unsigned endSymbol = LengthSymbol(kEndOfStreamLength);
  writer_.Put(1, kFlagBits);
  writer_.Put(kLengthCodes[endSymbol], kLengthCodeBits[endSymbol]);
  writer_.Put(kEndOfStreamLength - kLengthBase[endSymbol], kLengthExtraBits[endSymbol]);
  const bool endsOnByte = writer_.OnByteBoundary();
  std::vector<uint8_t> last = writer_.Finish();
  if (endsOnByte) last.push_back(0);
  write(last);
}

// The cheapest way through [start, end), by offset from start: each
// position's cost and the step that reaches it, in one number so that
// weighing a step is one branch-free minimum. Of two equal costs the
// shorter step wins.
void Imploder::Parse(size_t start, size_t end) {
  const Costs& costs = mode_ == LiteralMode::Ascii ? kAsciiCosts : kBinaryCosts;
  const unsigned lowBits = lowBits_;
  const auto distanceCost = [&costs](size_t distance, unsigned bits) {
    return costs.distanceHigh[(distance - 1) >> bits] + bits;
  };
  const size_t span = end - start;
  std::fill_n(arrival_.get(), span + 1, kUnreached);
  arrival_[0] = 0;
  uint64_t* const arrival = arrival_.get();
  const auto relax = [arrival](size_t target, uint64_t cost, size_t length, size_t distance) {
    arrival[target] = std::min(arrival[target], cost << 32 | length << 16 | distance);
  };
  const auto relaxMatch = [&](size_t at, uint64_t here, size_t shorter, size_t longest, size_t distance) {
    const uint64_t base = here + distanceCost(distance, lowBits);
    if (exhaustive_) {
      for (size_t length = shorter + 1; length < longest; ++length) {
        relax(at + length, base + costs.length[length], length, distance);
      }
    } else {
      // Only the longest of each run of lengths that cost the same: with the
      // rest of the stream cheaper from a later position, as it nearly always
      // is, a longer step for the same bits is never worse. One byte short
      // of the longest is weighed too: that byte may begin a cheaper step
      // with the next.
      for (size_t length = costs.lastOfCost[shorter + 1]; length < longest;
           length = costs.lastOfCost[length + 1]) {
        relax(at + length, base + costs.length[length], length, distance);
      }
      if (longest - 1 > shorter)
        relax(at + longest - 1, base + costs.length[longest - 1], longest - 1, distance);
    }
    relax(at + longest, base + costs.length[longest], longest, distance);
  };
  followed_.clear();
  size_t followedFrom = start;  // where the match followed begins
  size_t resume = start;        // where the search resumes inside it
  for (size_t position = start; position < end; ++position) {
    const size_t at = position - start;
    const uint64_t here = arrival[at] >> 32;
    relax(at + 1, here + costs.literal[buffer_[position]], kLiteralToken, 0);
    const size_t room = std::min<size_t>(kMaxMatchLength, end - position);

    const uint8_t* const bytes = buffer_.get() + position;
    if (position < resume && followed_.back().distance > kRunDistance &&
        StartsLongRun(bytes, end - position)) {
      // A run inside a copy from afar is cheaper sent as a run.
      resume = position;
    }
    if (position < resume) {
      const size_t inside = position - followedFrom;
      if (followed_.back().distance > kRunDistance && (inside < kInsertAllFirst || position % 2 == 0))
        finder_.Insert(position, filled_ - position);
      // Each match found where the long one began, as far as it goes and one
      // byte short of that, and one step to where the search resumes.
      bool resumeReached = false;
      for (const Followed& match : followed_) {
        if (match.end <= position + kMinMatchLength) continue;
        const size_t longest = std::min(match.end - position, room);
        const uint64_t base = here + distanceCost(match.distance, lowBits);
        if (longest - 1 > kMinMatchLength)
          relax(at + longest - 1, base + costs.length[longest - 1], longest - 1, match.distance);
        relax(at + longest, base + costs.length[longest], longest, match.distance);
        const size_t toResume = resume - position;
        if (!resumeReached && match.end >= resume && toResume > kMinMatchLength && toResume < longest) {
          relax(at + toResume, base + costs.length[toResume], toResume, match.distance);
          resumeReached = true;
        }
      }
      continue;
    }

    const Found found = finder_.Find(position, filled_ - position);
    std::span<const Match> matches = found.matches;
    if (!followed_.empty()) {
      if (position == resume && !matches.empty() && matches.back().distance != followed_.back().distance) {
        // A match found where the search resumes may have begun inside the
        // followed one: it is weighed from each position it holds from.
        const size_t distance = matches.back().distance;
        const size_t reach = position + std::min<size_t>(matches.back().length, room);
        size_t earliest = position;
        while (earliest > followedFrom && earliest > distance + 1 && reach - earliest < kMaxMatchLength &&
               buffer_[earliest - 1] == buffer_[earliest - 1 - distance]) {
          --earliest;
        }
        const uint64_t distanceBits = distanceCost(distance, lowBits);
        for (size_t from = earliest; from < position; ++from) {
          const size_t length = reach - from;
          relax(reach - start, (arrival[from - start] >> 32) + distanceBits + costs.length[length], length,
                distance);
        }
      }
      // The followed match's distances: the trees may not hold the
      // positions that would find them.
      const size_t limit = std::min<size_t>(kMaxMatchLength, filled_ - position);
      for (const Followed& match : followed_) {
        if (match.end <= position) continue;
        const size_t length = std::min(match.end - position, limit);
        matches = WithRepeat(matches, {static_cast<uint16_t>(length), match.distance});
      }
      if (position >= followed_.back().end) followed_.clear();
    }
    if (room >= kMinMatchLength && found.pairDistance != 0 && found.pairDistance <= kMaxShortMatchDistance) {
      relax(at + kMinMatchLength,
            here + costs.length[kMinMatchLength] + distanceCost(found.pairDistance, kShortMatchLowBits),
            kMinMatchLength, found.pairDistance);
    }
    size_t shorter = kMinMatchLength;
    for (const Match& match : matches) {
      const size_t longest = std::min<size_t>(match.length, room);
      if (longest <= shorter) continue;
      relaxMatch(at, here, shorter, longest, match.distance);
      shorter = longest;
    }
    if (exhaustive_ || matches.empty()) continue;
    const Match last = matches.back();
    if (last.length >= kFollowLength) {
      followed_.clear();
      for (const Match& match : matches) followed_.push_back({position + match.length, match.distance});
      // The longest may go on past the longest length a step can have.
      Followed& longest = followed_.back();
      if (last.length == kMaxMatchLength) {
        longest.end = position + CommonLength(buffer_.get() + position - longest.distance,
                                              buffer_.get() + position, kMaxMatchLength, end - position);
      }
      followedFrom = position;
      resume = std::max(position, longest.end - std::min(longest.end, kResumeBeforeEnd));
    }
    if (last.distance == 1 && at != 0 && position >= 2 && bytes[-2] != bytes[0]) {
      // A run begins a byte back. The trees may not lead from there to the
      // last run of that byte, the positions near its end lying across the
      // way: that run is offered as it stands, from as near its end as this
      // one's length allows.
      const size_t from = position - 1;
      const size_t runEnd = last.length >= kFollowLength ? followed_.back().end : position + last.length;
      Run& run = runs_[bytes[0]];
      const size_t there = std::max(run.start, run.end - std::min(run.end, runEnd - from));
      if (run.end != 0 && from - there <= DictionaryBytes(size_)) {
        const size_t length =
            CommonLength(buffer_.get() + there, bytes - 1, 0, std::min<size_t>(kMaxMatchLength, end - from));
        if (length > kMinMatchLength)
          relaxMatch(at - 1, arrival[at - 1] >> 32, kMinMatchLength, length, from - there);
      }
      if (runEnd - from >= kRememberedRun || from - run.start > DictionaryBytes(size_)) run = {from, runEnd};
    }
  }
}

// `found` with one more match, unless a nearer one is as long.
std::span<const Match> Imploder::WithRepeat(std::span<const Match> found, Match repeat) {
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

void Imploder::Send(size_t start, size_t end) {
  tokens_.clear();
  for (size_t at = end - start; at != 0; at -= tokens_.back().length) {
    tokens_.push_back({static_cast<uint16_t>(arrival_[at] >> 16), static_cast<uint16_t>(arrival_[at])});
  }
  size_t position = start;
  for (auto token = tokens_.rbegin(); token != tokens_.rend(); ++token) {
    if (token->length == kLiteralToken) {
      SendLiteral(buffer_[position]);
    } else {
      SendMatch(token->length, token->distance);
    }
    position += token->length;
  }
}

void Imploder::SendLiteral(uint8_t value) {
  if (mode_ == LiteralMode::Ascii) {
    writer_.Put(uint32_t{kLiteralCodes[value]} << kFlagBits, kFlagBits + kLiteralCodeBits[value]);
  } else {
    writer_.Put(uint32_t{value} << kFlagBits, kFlagBits + kBinaryLiteralBits);
  }
}

void Imploder::SendMatch(unsigned length, size_t distance) {
  const unsigned symbol = LengthSymbol(length);
  writer_.Put(1, kFlagBits);
  writer_.Put(kLengthCodes[symbol], kLengthCodeBits[symbol]);
  writer_.Put(length - kLengthBase[symbol], kLengthExtraBits[symbol]);
  const unsigned lowBits = length == kMinMatchLength ? kShortMatchLowBits : lowBits_;
  const size_t high = (distance - 1) >> lowBits;
  writer_.Put(kDistanceCodes[high], kDistanceCodeBits[high]);
  writer_.Put(static_cast<uint32_t>((distance - 1) & ((size_t{1} << lowBits) - 1)), lowBits);
}

std::vector<uint8_t> Implode(std::span<const uint8_t> input, LiteralMode mode, DictionarySize size,
                             Search search) {
  std::vector<uint8_t> out;
  size_t position = 0;
  const ReadOperation read = [&](std::span<uint8_t> buffer) {
    const size_t n = std::min(buffer.size(), input.size() - position);
    std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(position), n, buffer.begin());
    position += n;
    return n;
  };
  const WriteOperation write = [&](std::span<const uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
  };
  Imploder(mode, size, search).Implode(read, write);
  return out;
}

}  // namespace vk::dcl

#include "archive/dcl/implode.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <limits>

#include "archive/dcl/tables.h"

namespace vk::dcl {

namespace {

// The parse runs over blocks of this many bytes; no token crosses a block's
// end. Each block is searched in segments of kSegmentBytes, which threads
// take in turn: each begins with entering the dictionary's reach before it,
// so they are much longer than that. The buffer keeps the dictionary's
// reach of history when it slides.
constexpr size_t kParseBlockBytes = size_t{1} << 18;
constexpr size_t kSegmentBytes = size_t{1} << 15;
constexpr size_t kSegmentsPerBlock = kParseBlockBytes / kSegmentBytes;
constexpr size_t kBatchesPerSegment = kSegmentBytes / kBatchPositions;
static_assert(kParseBlockBytes % kSegmentBytes == 0 && kSegmentBytes % kBatchPositions == 0);
constexpr size_t kHistoryBytes = kMaxDistance;
constexpr size_t kBufferBytes = kHistoryBytes + kParseBlockBytes + kMaxMatchLength;

constexpr unsigned kLiteralToken = 1;  // the length of a literal in the parse
constexpr uint64_t kUnreached = std::numeric_limits<uint64_t>::max();
constexpr unsigned kFlagBits = 1;
constexpr unsigned kBinaryLiteralBits = 8;

struct Costs {
  std::array<uint32_t, 256> literal{};
  std::array<uint32_t, kMaxMatchLength + 1> length{};  // flag, length code and extra bits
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

}  // namespace

Imploder::Imploder(LiteralMode mode, DictionarySize size, Search search, unsigned threads)
    : mode_(mode),
      size_(size),
      lowBits_(LowDistanceBits(size)),
      exhaustive_(search == Search::Exhaustive),
      buffer_(new uint8_t[kBufferBytes]),
      batches_(new OfferBatch[kSegmentsPerBlock * kBatchesPerSegment]),
      arrival_(new uint64_t[kParseBlockBytes + 1]) {
  const size_t searches = std::clamp<size_t>(threads, 1, kSegmentsPerBlock);
  for (size_t i = 0; i < searches; ++i)
    searches_.push_back(std::make_unique<OfferSearch>(buffer_.get(), size, search));
  if (searches > 1) workers_ = std::make_unique<WorkerGroup>(static_cast<unsigned>(searches));
}

void Imploder::Fill(const ReadOperation& read) {
  while (!inputEnded_ && filled_ < kBufferBytes) {
    const size_t n =
        std::min(read({buffer_.get() + filled_, kBufferBytes - filled_}), kBufferBytes - filled_);
    if (n == 0) inputEnded_ = true;
    filled_ += n;
  }
}

void Imploder::Implode(const ReadOperation& read, const WriteOperation& write) {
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
    SearchAndWeigh(start, end);
    Send(start, end);
    write(writer_.WholeBytes());
    writer_.ForgetWholeBytes();
    if (end == filled_) break;
    const size_t delta = end - kHistoryBytes;
    std::memmove(buffer_.get(), buffer_.get() + delta, filled_ - delta);
    filled_ -= delta;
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
// shorter step wins. The batches of offers are weighed in order, each as
// soon as it is ready.
void Imploder::SearchAndWeigh(size_t start, size_t end) {
  std::fill_n(arrival_.get(), end - start + 1, kUnreached);
  arrival_[0] = 0;
  const size_t segments = (end - start + kSegmentBytes - 1) / kSegmentBytes;
  const size_t batches = (end - start + kBatchPositions - 1) / kBatchPositions;
  const auto from = [start](size_t segment) { return start + segment * kSegmentBytes; };
  const auto to = [start, end](size_t segment) {
    return std::min(end, start + (segment + 1) * kSegmentBytes);
  };
  const auto batchFrom = [start](size_t batch) { return start + batch * kBatchPositions; };
  if (!workers_ || segments == 1) {
    for (size_t segment = 0; segment < segments; ++segment) {
      OfferBatch* const first = &batches_[segment * kBatchesPerSegment];
      searches_[0]->Find(start, end, from(segment), to(segment), filled_, first);
      for (size_t batch = segment * kBatchesPerSegment;
           batch < std::min(batches, (segment + 1) * kBatchesPerSegment); ++batch) {
        Weigh(start, end, batchFrom(batch), batches_[batch]);
      }
    }
    return;
  }

  for (size_t batch = 0; batch < batches; ++batch) {
    batches_[batch].ready.store(false);
    batches_[batch].failure = nullptr;
  }
  std::atomic<size_t> next = 0;
  workers_->Start([&](unsigned worker) {
    OfferSearch& search = *searches_[worker];
    for (size_t segment; (segment = next.fetch_add(1)) < segments;) {
      OfferBatch* const first = &batches_[segment * kBatchesPerSegment];
      try {
        search.Find(start, end, from(segment), to(segment), filled_, first);
      } catch (...) {
        // The weighing stops at the first batch not made.
        for (OfferBatch* batch = first; batch != first + kBatchesPerSegment; ++batch) {
          if (batch->ready.load(std::memory_order_acquire)) continue;
          batch->failure = std::current_exception();
          batch->ready.store(true, std::memory_order_release);
          batch->ready.notify_one();
          break;
        }
      }
    }
  });
  // However the weighing ends, the threads finish the block's segments first.
  struct Waited {
    WorkerGroup& workers;
    ~Waited() { workers.Wait(); }
  } waited{*workers_};
  for (size_t batch = 0; batch < batches; ++batch) {
    OfferBatch& offers = batches_[batch];
    offers.ready.wait(false, std::memory_order_acquire);
    if (offers.failure) std::rethrow_exception(offers.failure);
    Weigh(start, end, batchFrom(batch), offers);
  }
}

void Imploder::Weigh(size_t start, size_t end, size_t from, const OfferBatch& batch) {
  const Costs& costs = mode_ == LiteralMode::Ascii ? kAsciiCosts : kBinaryCosts;
  uint64_t* const arrival = arrival_.get();
  const auto relax = [arrival](size_t target, uint64_t cost, size_t length, size_t distance) {
    arrival[target] = std::min(arrival[target], cost << 32 | length << 16 | distance);
  };
  const bool exhaustive = exhaustive_;
  const Offer* offer = batch.offers.data();
  const Follow* follow = nullptr;
  auto nextFollow = batch.follows.begin();
  for (size_t i = 0; i < batch.ends.size(); ++i) {
    const size_t position = from + i;
    const size_t at = position - start;
    const uint64_t here = arrival[at] >> 32;
    relax(at + 1, here + costs.literal[buffer_[position]], kLiteralToken, 0);
    while (nextFollow != batch.follows.end() && nextFollow->from <= position) follow = &*nextFollow++;
    if ((batch.ends[i] & OfferBatch::kInsideFollow) != 0) {
      const size_t room = std::min<size_t>(kMaxMatchLength, end - position);
      const size_t toResume = follow->resume - position;
      bool resumeReached = false;
      for (uint32_t k = follow->first; k < follow->first + follow->count; ++k) {
        const FollowedMatch& match = batch.followedMatches[k];
        if (match.end <= position + kMinMatchLength) continue;
        const size_t longest = std::min(match.end - position, room);
        const uint64_t base = here + match.distanceBits;
        // Copies of 2 bytes only as pairs, with their own distance code.
        if (longest - 1 > kMinMatchLength)
          relax(at + longest - 1, base + costs.length[longest - 1], longest - 1, match.distance);
        if (longest > kMinMatchLength)
          relax(at + longest, base + costs.length[longest], longest, match.distance);
        if (!resumeReached && match.end >= follow->resume && toResume > kMinMatchLength &&
            toResume < longest) {
          relax(at + toResume, base + costs.length[toResume], toResume, match.distance);
          resumeReached = true;
        }
      }
      continue;
    }
    for (const Offer* const last = batch.offers.data() + batch.ends[i]; offer != last; ++offer) {
      const size_t source = offer->source;
      const size_t shorter = offer->shorter;
      const size_t longest = offer->longest;
      const size_t distance = offer->distance;
      const uint64_t base = (arrival[source] >> 32) + offer->distanceBits;
      if (exhaustive) {
        for (size_t length = shorter + 1; length < longest; ++length) {
          relax(source + length, base + costs.length[length], length, distance);
        }
      } else {
        // Only the longest of each run of lengths that cost the same: with
        // the rest of the stream cheaper from a later position, as it nearly
        // always is, a longer step for the same bits is never worse. One
        // byte short of the longest is weighed too: that byte may begin a
        // cheaper step with the next.
        for (size_t length = costs.lastOfCost[shorter + 1]; length < longest;
             length = costs.lastOfCost[length + 1]) {
          relax(source + length, base + costs.length[length], length, distance);
        }
        if (longest - 1 > shorter)
          relax(source + longest - 1, base + costs.length[longest - 1], longest - 1, distance);
      }
      relax(source + longest, base + costs.length[longest], longest, distance);
    }
  }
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
                             Search search, unsigned threads) {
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
  Imploder(mode, size, search, threads).Implode(read, write);
  return out;
}

}  // namespace vk::dcl

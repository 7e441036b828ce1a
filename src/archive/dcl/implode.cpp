#include "archive/dcl/implode.h"

#include <algorithm>
#include <array>
#include <limits>

#include "archive/dcl/bit_writer.h"
#include "archive/dcl/match_finder.h"
#include "archive/dcl/tables.h"

namespace vk::dcl {

namespace {

// The parse runs over blocks of this many bytes; no token crosses a block's end.
constexpr size_t kParseBlockBytes = size_t{1} << 18;
// A match at least this long is taken as it is, without weighing the
// positions inside it: long runs would otherwise cost a pass over every
// length at every position.
constexpr size_t kTakeAtOnceLength = 192;
constexpr unsigned kLiteralToken = 1;  // the length of a literal in the parse
constexpr uint32_t kUnreached = std::numeric_limits<uint32_t>::max();

constexpr unsigned kFlagBits = 1;
constexpr unsigned kBinaryLiteralBits = 8;

struct Costs {
  std::array<uint32_t, 256> literal{};
  std::array<uint32_t, kMaxMatchLength + 1> length{};  // flag, length code and extra bits
  std::array<uint32_t, 64> distanceHigh{};             // distance code bits by high part
};

Costs MakeCosts(LiteralMode mode) {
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
  return costs;
}

struct Step {
  uint16_t length;  // kLiteralToken for a literal
  uint16_t distance;
};

class Encoder {
 public:
  Encoder(std::span<const uint8_t> input, LiteralMode mode, DictionarySize size)
      : input_(input),
        mode_(mode),
        lowBits_(LowDistanceBits(size)),
        costs_(MakeCosts(mode)),
        finder_(input, DictionaryBytes(size)) {}

  std::vector<uint8_t> Run(DictionarySize size) {
    writer_.PutByte(static_cast<uint8_t>(mode_));
    writer_.PutByte(static_cast<uint8_t>(size));
    for (size_t start = 0; start < input_.size(); start += kParseBlockBytes) {
      const size_t end = std::min(input_.size(), start + kParseBlockBytes);
      Parse(start, end);
      Send(start, end);
    }
    const unsigned endSymbol = LengthSymbol(kEndOfStreamLength);
    writer_.Put(1, kFlagBits);
    writer_.Put(kLengthCodes[endSymbol], kLengthCodeBits[endSymbol]);
    writer_.Put(kEndOfStreamLength - kLengthBase[endSymbol], kLengthExtraBits[endSymbol]);
    const bool endsOnByte = writer_.OnByteBoundary();
    std::vector<uint8_t> out = writer_.Finish();
    if (endsOnByte) out.push_back(0);
    return out;
  }

 private:
  [[nodiscard]] uint32_t DistanceCost(size_t distance, unsigned lowBits) const {
    return costs_.distanceHigh[(distance - 1) >> lowBits] + lowBits;
  }

  void Relax(size_t target, uint32_t cost, unsigned length, size_t distance) {
    if (cost < cost_[target]) {
      cost_[target] = cost;
      step_[target] = {static_cast<uint16_t>(length), static_cast<uint16_t>(distance)};
    }
  }

  // The cheapest way through [start, end): cost_ and step_ by offset from start.
  void Parse(size_t start, size_t end) {
    const size_t span = end - start;
    cost_.assign(span + 1, kUnreached);
    step_.resize(span + 1);
    cost_[0] = 0;
    for (size_t position = start; position < end; ++position) {
      const size_t at = position - start;
      const uint32_t here = cost_[at];
      Relax(at + 1, here + costs_.literal[input_[position]], kLiteralToken, 0);

      const size_t room = std::min<size_t>(kMaxMatchLength, end - position);
      const size_t pairDistance = room >= kMinMatchLength ? finder_.PairDistance(position) : 0;
      if (pairDistance != 0 && pairDistance <= kMaxShortMatchDistance) {
        Relax(at + kMinMatchLength,
              here + costs_.length[kMinMatchLength] + DistanceCost(pairDistance, kShortMatchLowBits),
              kMinMatchLength, pairDistance);
      }
      const std::span<const Match> matches = finder_.Find(position, room);
      finder_.Insert(position);

      unsigned shorter = kMinMatchLength;
      for (const Match& match : matches) {
        const uint32_t base = here + DistanceCost(match.distance, lowBits_);
        for (unsigned length = shorter + 1; length <= match.length; ++length) {
          Relax(at + length, base + costs_.length[length], length, match.distance);
        }
        shorter = match.length;
      }
      if (shorter >= kTakeAtOnceLength) {
        for (size_t inside = position + 1; inside < position + shorter; ++inside) finder_.Insert(inside);
        position += shorter - 1;
      }
    }
  }

  void Send(size_t start, size_t end) {
    tokens_.clear();
    for (size_t at = end - start; at != 0; at -= step_[at].length) tokens_.push_back(step_[at]);
    size_t position = start;
    for (auto token = tokens_.rbegin(); token != tokens_.rend(); ++token) {
      if (token->length == kLiteralToken) {
        SendLiteral(input_[position]);
      } else {
        SendMatch(token->length, token->distance);
      }
      position += token->length;
    }
  }

  void SendLiteral(uint8_t value) {
    if (mode_ == LiteralMode::Ascii) {
      writer_.Put(uint32_t{kLiteralCodes[value]} << kFlagBits, kFlagBits + kLiteralCodeBits[value]);
    } else {
      writer_.Put(uint32_t{value} << kFlagBits, kFlagBits + kBinaryLiteralBits);
    }
  }

  void SendMatch(unsigned length, size_t distance) {
    const unsigned symbol = LengthSymbol(length);
    writer_.Put(1, kFlagBits);
    writer_.Put(kLengthCodes[symbol], kLengthCodeBits[symbol]);
    writer_.Put(length - kLengthBase[symbol], kLengthExtraBits[symbol]);
    const unsigned lowBits = length == kMinMatchLength ? kShortMatchLowBits : lowBits_;
    const size_t high = (distance - 1) >> lowBits;
    writer_.Put(kDistanceCodes[high], kDistanceCodeBits[high]);
    writer_.Put(static_cast<uint32_t>((distance - 1) & ((size_t{1} << lowBits) - 1)), lowBits);
  }

  std::span<const uint8_t> input_;
  LiteralMode mode_;
  unsigned lowBits_;
  Costs costs_;
  MatchFinder finder_;
  BitWriter writer_;
  std::vector<uint32_t> cost_;
  std::vector<Step> step_;
  std::vector<Step> tokens_;
};

}  // namespace

std::vector<uint8_t> Implode(std::span<const uint8_t> input, LiteralMode mode, DictionarySize size) {
  return Encoder(input, mode, size).Run(size);
}

}  // namespace vk::dcl

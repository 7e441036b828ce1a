#pragma once
// The DCL implode encoder. It parses with the format's fixed code lengths:
// every position's matches (the nearest of each length) and literals are
// weighed by their cost in bits, and the cheapest path through each block of
// the input is sent. Inside a long match, the matches found where it began
// stand in for a search.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "archive/dcl/bit_writer.h"
#include "archive/dcl/format.h"
#include "archive/dcl/match_finder.h"
#include "archive/dcl/operations.h"

namespace vk::dcl {

enum class Search : uint8_t {
  Fast,        // bounded descents, long matches followed without searching inside them
  Exhaustive,  // every match at every position weighed: the smallest stream the format allows
};

// The encoder and its work area, a few megabytes whatever the input's size.
// One serves any number of inputs, one after another.
class Imploder {
 public:
  Imploder(LiteralMode mode, DictionarySize size, Search search = Search::Fast);

  // Reads the input through `read` until it delivers 0 bytes and writes one
  // complete stream, header and end code included, through `write` in
  // pieces of any size. When the end code ends on a byte boundary a zero
  // byte follows it, for decoders that read one byte ahead; so even the
  // empty input gives 5 bytes, more than the 4 that some decoders refuse.
  void Implode(const ReadOperation& read, const WriteOperation& write);

 private:
  struct Step {
    uint16_t length;  // 1 for a literal
    uint16_t distance;
  };

  void Fill(const ReadOperation& read);
  void Parse(size_t start, size_t end);
  std::span<const Match> WithRepeat(std::span<const Match> found, Match repeat);
  void Send(size_t start, size_t end);
  void SendLiteral(uint8_t value);
  void SendMatch(unsigned length, size_t distance);

  LiteralMode mode_;
  DictionarySize size_;
  unsigned lowBits_;
  bool exhaustive_;
  std::unique_ptr<uint8_t[]> buffer_;  // history, the block being parsed and its look-ahead
  size_t filled_ = 0;
  bool inputEnded_ = false;
  MatchFinder finder_;
  std::unique_ptr<uint64_t[]>
      arrival_;  // cost << 32 | step length << 16 | step distance, by offset in the block
  std::vector<Step> tokens_;
  // The matches found where a long match starts, followed through it.
  struct Followed {
    size_t end;
    uint16_t distance;
  };
  std::vector<Followed> followed_;
  // Where the latest run of each byte value begins and ends.
  struct Run {
    size_t start;
    size_t end;  // 0 for none
  };
  std::array<Run, 256> runs_{};
  std::array<Match, kMaxMatchLength> merged_{};
  std::array<Match, kMaxMatchLength> withRepeat_{};
  BitWriter writer_;
};

// One complete stream of `input`, as Imploder::Implode writes it.
[[nodiscard]] std::vector<uint8_t> Implode(std::span<const uint8_t> input,
                                           LiteralMode mode = LiteralMode::Binary,
                                           DictionarySize size = DictionarySize::Bytes4096,
                                           Search search = Search::Fast);

}  // namespace vk::dcl

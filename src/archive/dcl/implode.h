#pragma once
// The DCL implode encoder. It parses with the format's fixed code lengths:
// every position's matches (the nearest of each length) and literals are
// weighed by their cost in bits, and the cheapest path through each block of
// the input is sent. Inside a long match, the matches found where it began
// stand in for a search. The search, most of the work, may run on several
// threads, a segment of the block each; the stream is the same for any
// number of them.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "archive/dcl/bit_writer.h"
#include "archive/dcl/format.h"
#include "archive/dcl/offer_search.h"
#include "archive/dcl/operations.h"
#include "archive/dcl/worker_group.h"

namespace vk::dcl {

// The encoder and its work area, a few megabytes for each search thread
// whatever the input's size. One serves any number of inputs, one after
// another.
class Imploder {
 public:
  // `threads` search at once, started here and kept for the encoder's life;
  // with 1 the calling thread does all the work.
  Imploder(LiteralMode mode, DictionarySize size, Search search = Search::Fast, unsigned threads = 1);

  // Reads the input through `read` until it delivers 0 bytes and writes one
  // complete stream, header and end code included, through `write` in
  // pieces of any size. When the end code ends on a byte boundary a zero
  // byte follows it, for decoders that read one byte ahead; so even the
  // empty input gives 5 bytes, more than the 4 that some decoders refuse.
  // Both are called on the calling thread.
  void Implode(const ReadOperation& read, const WriteOperation& write);

  // How many threads search at once: those asked for, but no more than a
  // block has segments.
  [[nodiscard]] unsigned SearchThreads() const { return static_cast<unsigned>(searches_.size()); }

 private:
  struct Step {
    uint16_t length;  // 1 for a literal
    uint16_t distance;
  };

  void Fill(const ReadOperation& read);
  void SearchAndWeigh(size_t start, size_t end);
  void Weigh(size_t start, size_t end, size_t from, const OfferBatch& batch);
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
  std::vector<std::unique_ptr<OfferSearch>> searches_;  // one for each thread
  std::unique_ptr<OfferBatch[]> batches_;               // of the block being parsed
  std::unique_ptr<uint64_t[]>
      arrival_;  // cost << 32 | step length << 16 | step distance, by offset in the block
  std::vector<Step> tokens_;
  BitWriter writer_;
  // Last, so that its threads end before what they search goes.
  std::unique_ptr<WorkerGroup> workers_;  // none when one thread searches
};

// One complete stream of `input`, as Imploder::Implode writes it.
[[nodiscard]] std::vector<uint8_t> Implode(std::span<const uint8_t> input,
                                           LiteralMode mode = LiteralMode::Binary,
                                           DictionarySize size = DictionarySize::Bytes4096,
                                           Search search = Search::Fast, unsigned threads = 1);

}  // namespace vk::dcl

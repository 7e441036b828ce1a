#include "archive/dcl/implode.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "archive/dcl/explode.h"
#include "corpus.h"

namespace vk::dcl {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr LiteralMode kModes[] = {LiteralMode::Binary, LiteralMode::Ascii};
constexpr DictionarySize kSizes[] = {DictionarySize::Bytes1024, DictionarySize::Bytes2048,
                                     DictionarySize::Bytes4096};

TEST(Implode, RoundTripsTheCorpusInEveryModeAndDictionarySize) {
  for (const auto& sample : corpus::MakeCorpus()) {
    for (LiteralMode mode : kModes) {
      for (DictionarySize size : kSizes) {
        const Bytes stream = Implode(sample.bytes, mode, size);
        ASSERT_GE(stream.size(), 5u);
        EXPECT_EQ(stream[0], static_cast<uint8_t>(mode));
        EXPECT_EQ(stream[1], static_cast<uint8_t>(size));
        const ExplodedStream decoded = ExplodeAll(stream);
        EXPECT_EQ(decoded.result, ExplodeOk) << sample.name;
        EXPECT_TRUE(decoded.bytes == sample.bytes)
            << sample.name << " mode " << int(mode) << " dictionary " << int(size);
      }
    }
  }
}

// Longer than the encoder's buffer, so that it slides several times, and
// read in pieces of an odd size: the same stream as from memory.
TEST(Imploder, StreamsAnInputLongerThanItsBuffer) {
  Bytes input;
  while (input.size() < 700'000) {
    for (const auto& sample : corpus::MakeCorpus())
      input.insert(input.end(), sample.bytes.begin(), sample.bytes.end());
  }
  for (DictionarySize size : kSizes) {
    size_t position = 0;
    const ReadOperation read = [&](std::span<uint8_t> buffer) {
      const size_t n = std::min({buffer.size(), input.size() - position, size_t{1000}});
      std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(position), n, buffer.begin());
      position += n;
      return n;
    };
    Bytes streamed;
    const WriteOperation write = [&](std::span<const uint8_t> bytes) {
      streamed.insert(streamed.end(), bytes.begin(), bytes.end());
    };
    Imploder(LiteralMode::Binary, size).Implode(read, write);
    EXPECT_EQ(streamed, Implode(input, LiteralMode::Binary, size)) << int(size);
    EXPECT_TRUE(ExplodeAll(streamed).bytes == input) << int(size);
  }
}

// Threads take the segments of each block in turn, in whatever order they
// finish: the stream must not show it.
TEST(Imploder, WritesTheSameStreamWhateverTheNumberOfThreads) {
  Bytes input;
  while (input.size() < 600'000) {
    for (const auto& sample : corpus::MakeCorpus())
      input.insert(input.end(), sample.bytes.begin(), sample.bytes.end());
  }
  const Bytes alone = Implode(input, LiteralMode::Binary, DictionarySize::Bytes2048);
  for (unsigned threads : {2u, 3u, 8u, 64u}) {
    EXPECT_EQ(Implode(input, LiteralMode::Binary, DictionarySize::Bytes2048, Search::Fast, threads), alone)
        << threads << " threads";
  }
  const Bytes part(input.begin(), input.begin() + 100'000);
  EXPECT_EQ(Implode(part, LiteralMode::Ascii, DictionarySize::Bytes4096, Search::Exhaustive, 4),
            Implode(part, LiteralMode::Ascii, DictionarySize::Bytes4096, Search::Exhaustive));
  EXPECT_TRUE(ExplodeAll(alone).bytes == input);
}

TEST(Implode, ExhaustiveSearchIsNeverLarger) {
  for (const auto& sample : corpus::MakeCorpus()) {
    for (LiteralMode mode : kModes) {
      const Bytes exhaustive = Implode(sample.bytes, mode, DictionarySize::Bytes4096, Search::Exhaustive);
      EXPECT_LE(exhaustive.size(), Implode(sample.bytes, mode).size()) << sample.name;
      EXPECT_TRUE(ExplodeAll(exhaustive).bytes == sample.bytes) << sample.name;
    }
  }
}

// Inputs built so that the fast parse's shortcuts would leave bits on the
// table: it must reach the optimum on them.
Bytes RepeatEndingInAPair() {
  // A block of its own ending in two zeros, a break, the block again and one
  // more zero: the repeat is cheapest one byte short, the zeros after it a pair.
  Bytes out;
  for (unsigned unit = 0; unit < 16; ++unit) {
    Bytes block;
    for (unsigned i = 0; i < 11; ++i) block.push_back(static_cast<uint8_t>(1 + (unit * 11 + i) * 37 % 251));
    block.insert(block.end(), {0, 0});
    out.insert(out.end(), block.begin(), block.end());
    out.push_back(0xFF);
    out.insert(out.end(), block.begin(), block.end());
    out.push_back(0);
  }
  return out;
}

Bytes RunsOfZerosBetweenOtherRuns() {
  // Each run of zeros is cheapest sent, first byte and all, as a copy of
  // the one before: the positions near that one's end have the same bytes.
  Bytes out;
  for (unsigned unit = 0; unit < 8; ++unit) {
    out.insert(out.end(), 200, static_cast<uint8_t>('A' + unit));
    out.insert(out.end(), 300 - 20 * unit, 0);
  }
  return out;
}

Bytes RunsWhoseRowsGoOnAsThreeRunsBack() {
  // Rows of their own bytes, then zeros, then one of three tails: each row
  // from its zeros on is cheapest sent as a copy of the row three back, not
  // of the nearest run of zeros.
  Bytes out;
  for (unsigned row = 0; row < 12; ++row) {
    for (unsigned i = 0; i < 40; ++i) out.push_back(static_cast<uint8_t>(1 + (row * 40 + i) * 37 % 251));
    out.insert(out.end(), 120, 0);
    for (unsigned i = 0; i < 60; ++i) out.push_back(static_cast<uint8_t>(1 + (row % 3 * 60 + i) * 101 % 241));
  }
  return out;
}

TEST(Implode, FastSearchReachesTheOptimumWhereItsShortcutsMightMissIt) {
  const struct {
    const char* name;
    Bytes input;
  } cases[] = {
      {"repeat ending in a pair", RepeatEndingInAPair()},
      {"runs of zeros between other runs", RunsOfZerosBetweenOtherRuns()},
      {"runs whose rows go on as three runs back", RunsWhoseRowsGoOnAsThreeRunsBack()},
  };
  for (const auto& [name, input] : cases) {
    for (LiteralMode mode : kModes) {
      const Bytes fast = Implode(input, mode);
      EXPECT_EQ(fast.size(), Implode(input, mode, DictionarySize::Bytes4096, Search::Exhaustive).size())
          << name << " mode " << int(mode);
      EXPECT_TRUE(ExplodeAll(fast).bytes == input) << name;
    }
  }
}

TEST(Implode, EndsTheEmptyStreamWithAByteDecodersReadingAheadNeed) {
  EXPECT_EQ(Implode({}), (Bytes{0x00, 0x06, 0x01, 0xFF, 0x00}));
  EXPECT_EQ(Implode({}, LiteralMode::Ascii, DictionarySize::Bytes1024),
            (Bytes{0x01, 0x04, 0x01, 0xFF, 0x00}));
}

TEST(Implode, FindsTheOverlappingMatch) {
  const Bytes input = {'A', 'I', 'A', 'I', 'A', 'I', 'A', 'I', 'A', 'I', 'A', 'I', 'A'};
  EXPECT_EQ(Implode(input, LiteralMode::Binary, DictionarySize::Bytes1024),
            (Bytes{0x00, 0x04, 0x82, 0x24, 0x25, 0x8F, 0x80, 0x7F}));
}

TEST(Implode, KeepsMatchesWithinTheDictionary) {
  // A block repeated 3,000 bytes later is a match only for the larger dictionaries.
  Bytes input = corpus::SampleBytes("noise");
  input.resize(3000);
  const Bytes copy = input;
  input.insert(input.end(), copy.begin(), copy.end());
  const size_t small = Implode(input, LiteralMode::Binary, DictionarySize::Bytes2048).size();
  const size_t large = Implode(input, LiteralMode::Binary, DictionarySize::Bytes4096).size();
  EXPECT_GT(small, input.size());
  EXPECT_LT(large, copy.size() * 9 / 8 + 100);
  EXPECT_EQ(ExplodeAll(Implode(input, LiteralMode::Binary, DictionarySize::Bytes2048)).bytes, input);
}

}  // namespace
}  // namespace vk::dcl

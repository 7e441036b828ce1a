#include "archive/dcl/implode.h"

#include <gtest/gtest.h>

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

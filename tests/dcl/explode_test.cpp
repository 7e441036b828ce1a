/*
 * Runs the decoder on streams from three sources: bytes written out by hand, a builder that places
 * single literals and matches, and the encoder. Decode stands between a test and the Exploder,
 * supplies both of its operations and records what passes through them. The tests can thus judge
 * the result code and the decoded bytes, and also when input is asked for and in what blocks
 * output is handed over. Where an exact code or distance matters, the stream is built by hand, so
 * that it doesn't hang on the encoder's choice of matches.
 */
#include "archive/dcl/explode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "archive/dcl/implode.h"
#include "corpus.h"
#include "stream_builder.h"

namespace vk::dcl {
namespace {

using Bytes = std::vector<uint8_t>;

// What a decoder run showed of itself through its two operations.
struct Trace {
  ExplodeResult result = ExplodeOk;
  Bytes output;
  std::vector<size_t> writes;        // the size of every block handed over
  std::vector<size_t> readRequests;  // the size asked for on every read
  size_t bytesDelivered = 0;
};

// Delivers `stream` in pieces of at most `pieceBytes` (as a file does, the
// whole request but at its end).
Trace Decode(Exploder& exploder, const Bytes& stream, size_t pieceBytes = kReadBlockBytes) {
  Trace trace;
  auto read = [&](std::span<uint8_t> buffer) {
    trace.readRequests.push_back(buffer.size());
    // Three limits: the room in the buffer, the piece size and what is left of the stream. Once
    // the stream is used up n is 0, which is how the decoder learns of the end. bytesDelivered
    // doubles as the read position.
    const size_t n = std::min({buffer.size(), pieceBytes, stream.size() - trace.bytesDelivered});
    std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(trace.bytesDelivered), n, buffer.begin());
    trace.bytesDelivered += n;
    return n;
  };
  auto write = [&](std::span<const uint8_t> block) {
    trace.writes.push_back(block.size());
    trace.output.insert(trace.output.end(), block.begin(), block.end());
  };
  trace.result = exploder.Explode(read, write);
  return trace;
}

Trace Decode(const Bytes& stream, size_t pieceBytes = kReadBlockBytes) {
  // A new Exploder for each call, so that no window contents from an earlier stream can play a
  // part. Tests about reuse pass their own to the other overload.
  auto exploder = std::make_unique<Exploder>();
  return Decode(*exploder, stream, pieceBytes);
}

Bytes Text(std::string_view s) {
  return {s.begin(), s.end()};
}

struct Example {
  const char* what;
  Bytes stream;
  Bytes decoded;
};

TEST(Explode, DecodesTheFormatsWorkedExamples) {
  // Bits are taken from the lowest up. In 82 02 FE 01 a 0 bit announces a literal and the next
  // eight give 0x41, 'A'; then a 1 bit, seven 0 bits and eight 1 bits are the end code. That is 9
  // + 16 = 25 bits, so the last byte has one bit in use. In the binary AIAI... streams two
  // literals are followed by a match of length 11 at distance 2, which makes 13 letters; the 4 KB
  // form spends two more bits on the distance than the 1 KB form.
  const std::vector<Example> examples = {
      {"end code and a byte after it", {0x00, 0x06, 0x01, 0xFF, 0x00}, {}},
      {"one binary literal", {0x00, 0x06, 0x82, 0x02, 0xFE, 0x01}, Text("A")},
      {"overlapping match, 1 KB", {0x00, 0x04, 0x82, 0x24, 0x25, 0x8F, 0x80, 0x7F}, Text("AIAIAIAIAIAIA")},
      {"overlapping match, 4 KB",
       {0x00, 0x06, 0x82, 0x24, 0x25, 0x0F, 0x02, 0xFE, 0x01},
       Text("AIAIAIAIAIAIA")},
      {"ASCII literals", {0x01, 0x06, 0x62, 0x41, 0xF2, 0x20, 0xE0, 0x1F}, Text("AIAIAIAIAIAIA")},
      {"ASCII text with matches",
       {0x01, 0x06, 0x50, 0x6C, 0xD3, 0xD4, 0xF1, 0x3D, 0x25, 0xB9, 0x01, 0x4A, 0xE2, 0x80, 0x7F},
       Text("Hello, hello, hello!\n")},
  };
  for (const Example& example : examples) {
    const Trace trace = Decode(example.stream);
    EXPECT_EQ(trace.result, ExplodeOk) << example.what;
    EXPECT_EQ(trace.output, example.decoded) << example.what;
  }
}

TEST(Explode, RejectsABadHeaderBeforeWritingAnything) {
  struct Case {
    Bytes stream;
    ExplodeResult result;
  };
  const std::vector<Case> cases = {
      {{0x02, 0x07, 0x01, 0xFF, 0x00}, ExplodeBadDictSize},  // the dictionary is tested first
      {{0x00, 0x03, 0x01, 0xFF, 0x00}, ExplodeBadDictSize},
      {{0x01, 0x07, 0x01, 0xFF, 0x00}, ExplodeBadDictSize},
      {{0x02, 0x06, 0x01, 0xFF, 0x00}, ExplodeBadMode},
      {{0xFF, 0x04, 0x01, 0xFF, 0x00}, ExplodeBadMode},
      {{0x00, 0x06, 0x01, 0xFF}, ExplodeTooShort},  // complete, but only 4 bytes
      {{0x00, 0x06}, ExplodeTooShort},
      {{}, ExplodeTooShort},
  };
  for (const Case& c : cases) {
    const Trace trace = Decode(c.stream);
    EXPECT_EQ(trace.result, c.result) << ExplodeResultName(c.result);
    EXPECT_TRUE(trace.writes.empty()) << ExplodeResultName(c.result);
    // One read is enough to refuse a header; nothing more is asked of the input.
    EXPECT_EQ(trace.readRequests.size(), 1u);
  }
}

TEST(Explode, TooShortIsJudgedOnTheFirstReadAlone) {
  // Four bytes first, the rest later: refused although the stream is fine.
  const Bytes stream = testing::StreamBuilder().Literal('x').End();
  // The stream has 6 bytes: two of header and 25 bits of codes. A first piece of 4 is refused,
  // while a first piece of 5 is enough, with the sixth byte coming on the second read.
  EXPECT_EQ(Decode(stream, 4).result, ExplodeTooShort);
  EXPECT_EQ(Decode(stream, 5).result, ExplodeOk);
}

TEST(Explode, HandsOverFullBlocksThenOneShorterEvenWhenEmpty) {
  struct Case {
    size_t outputBytes;
    std::vector<size_t> writes;
  };
  // The closing block is always shorter than 4096, so an output of exactly 4096 bytes is followed
  // by an empty one. A receiver can take a short block as the last.
  const std::vector<Case> cases = {
      {0, {0}},
      {1, {1}},
      {4095, {4095}},
      {4096, {4096, 0}},
      {3 * 4096, {4096, 4096, 4096, 0}},
      {3 * 4096 + 517, {4096, 4096, 4096, 517}},
  };
  for (const Case& c : cases) {
    Bytes input(c.outputBytes);
    for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<uint8_t>(i * 7 + i / 300);
    const Trace trace = Decode(Implode(input));
    EXPECT_EQ(trace.result, ExplodeOk);
    EXPECT_EQ(trace.writes, c.writes) << c.outputBytes << " bytes";
    EXPECT_EQ(trace.output, input);
  }
}

TEST(Explode, ReadsBlocksOnlyAsItNeedsThem) {
  // A stream of exactly two blocks: two reads, none after the end code,
  // whatever lies behind the stream.
  Bytes input = corpus::SampleBytes("noise");
  input.resize(3000);
  Bytes stream = Implode(input);
  // The two assertions hold the end code within the second block; the test would show nothing if
  // the stream ended in the first or ran into the third.
  ASSERT_GT(stream.size(), kReadBlockBytes);
  ASSERT_LT(stream.size(), 2 * kReadBlockBytes);
  while (stream.size() < 2 * kReadBlockBytes) stream.push_back(0xAA);
  // A third block is there to be had, so a decoder that read ahead would show a third request in
  // the trace.
  stream.resize(3 * kReadBlockBytes, 0x55);
  const Trace trace = Decode(stream);
  EXPECT_EQ(trace.result, ExplodeOk);
  EXPECT_EQ(trace.output, input);
  EXPECT_EQ(trace.readRequests, (std::vector<size_t>{kReadBlockBytes, kReadBlockBytes}));
}

TEST(Explode, TakesItsInputInPiecesOfAnySize) {
  const auto corpus = corpus::MakeCorpus();
  for (const auto& sample : corpus) {
    const Bytes stream = Implode(sample.bytes, LiteralMode::Ascii, DictionarySize::Bytes2048);
    // 5 is the smallest piece that gets past the check on the first read. Every read then returns
    // less than was asked for, which must not be taken for the end of the input.
    for (size_t piece : {size_t{5}, size_t{7}, size_t{2047}}) {
      const Trace trace = Decode(stream, piece);
      EXPECT_EQ(trace.result, ExplodeOk) << sample.name << " in pieces of " << piece;
      EXPECT_EQ(trace.output, sample.bytes) << sample.name << " in pieces of " << piece;
    }
  }
}

TEST(Explode, ACutStreamWritesWhatItDecodedAndReportsTruncation) {
  Bytes input = corpus::SampleBytes("text-english");
  input.resize(20000);
  for (LiteralMode mode : {LiteralMode::Binary, LiteralMode::Ascii}) {
    const Bytes stream = Implode(input, mode);
    // Begins at 5, since fewer bytes give ExplodeTooShort instead. The step grows with the cut:
    // every byte up to 16, then every second, and 101 bytes apart at 1600, which keeps the early
    // cuts dense and the number of runs low.
    for (size_t cut = 5; cut < stream.size(); cut += 1 + cut / 16) {
      const Trace trace = Decode(Bytes(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut)));
      ASSERT_EQ(trace.result, ExplodeTruncated) << "cut at " << cut;
      // What was decoded must be a true beginning of the input: a code cut in half may add no byte
      // of its own.
      ASSERT_TRUE(std::equal(trace.output.begin(), trace.output.end(), input.begin())) << "cut at " << cut;
      // The short closing block is handed over on truncation too, so writes is never empty here.
      ASSERT_LT(trace.writes.back(), kWriteBlockBytes);
      ASSERT_TRUE(std::all_of(trace.writes.begin(), trace.writes.end() - 1,
                              [](size_t n) { return n == kWriteBlockBytes; }));
    }
  }
  // The last byte holds the end code: without it, truncated.
  const Bytes whole = testing::StreamBuilder().Literal('a').Literal('b').End();
  // Two literals and the end code take 34 bits, so the byte dropped holds the last two bits of the
  // end code.
  EXPECT_EQ(Decode(Bytes(whole.begin(), whole.end() - 1)).result, ExplodeTruncated);
}

TEST(Explode, AStreamEndingExactlyWithItsEndCodeIsComplete) {
  // Eight binary literals and the end code take 88 bits: no padding, and
  // nothing behind the stream, at the end of a read block too.
  testing::StreamBuilder builder;
  for (uint8_t c : Text("abcdefgh")) builder.Literal(c);
  const Bytes stream = builder.End();
  ASSERT_EQ(stream.size(), 2u + 11u);
  // Pieces of 6 bring the 13 bytes as 6, 6 and 1, so the end of the end code arrives alone.
  for (size_t piece : {kReadBlockBytes, size_t{6}, size_t{13}}) {
    const Trace trace = Decode(stream, piece);
    EXPECT_EQ(trace.result, ExplodeOk);
    EXPECT_EQ(trace.output, Text("abcdefgh"));
  }
}

TEST(Explode, HistoryBeforeTheFirstByteReadsAsZerosWhateverCameBefore) {
  auto exploder = std::make_unique<Exploder>();
  Bytes earlier(10000);
  // The top bit is set in every byte, so anything left over from this stream differs from the
  // zeros expected later.
  for (size_t i = 0; i < earlier.size(); ++i) earlier[i] = static_cast<uint8_t>(0x80 | i);
  ASSERT_EQ(Decode(*exploder, Implode(earlier)).output, earlier);

  // Both matches reach before the start: the first goes back 4096, the size of the largest
  // dictionary, and the second, from position 21, goes back 256, the farthest that a match of two
  // bytes can.
  const Bytes reaching = testing::StreamBuilder().Match(20, 4096).Literal('q').Match(2, 256).End();
  Bytes expected(20, 0);
  expected.push_back('q');
  expected.push_back(0);
  expected.push_back(0);
  const Trace trace = Decode(*exploder, reaching);
  EXPECT_EQ(trace.result, ExplodeOk);
  EXPECT_EQ(trace.output, expected);
}

TEST(Explode, CopiesMatchesOfEveryDistanceClassForward) {
  // Periods 1..40 cover the byte fill, the doubling of short periods and
  // the chunked copies, one chunk or two; lengths reach the longest match,
  // and the whole, twice over, crosses the window's slide. A literal before
  // each match breaks the period, so that a copy reading bytes not yet
  // written shows.
  testing::StreamBuilder builder;
  Bytes expected;
  // Forty literals first, so that even the longest period finds real bytes behind it and not the
  // zeros before the start.
  for (unsigned i = 0; i < 40; ++i) {
    builder.Literal(static_cast<uint8_t>(i + 1));
    expected.push_back(static_cast<uint8_t>(i + 1));
  }
  for (unsigned round = 0; round < 2; ++round) {
    for (unsigned period = 1; period <= 40; ++period) {
      for (unsigned length : {2u, 3u, 17u, 23u, 100u, 518u}) {
        const auto literal = static_cast<uint8_t>(0x80 + period + length);
        builder.Literal(literal);
        expected.push_back(literal);
        builder.Match(length, period);
        // The model copy goes byte by byte and reads what it has just written: after x y, period 2
        // and length 3 add x y x.
        for (unsigned i = 0; i < length; ++i) expected.push_back(expected[expected.size() - period]);
      }
    }
  }
  // The six lengths add up to 663, with six literals 669; over 40 periods and two rounds, plus the
  // first 40 bytes, that makes 53560 bytes.
  ASSERT_GT(expected.size(), Exploder::kBlocksPerSlide * kWriteBlockBytes);
  const Bytes stream = builder.End();
  for (DecodePath path : {DecodePath::Fastest, DecodePath::Portable}) {
    auto exploder = std::make_unique<Exploder>(path);
    const Trace trace = Decode(*exploder, stream);
    EXPECT_EQ(trace.result, ExplodeOk);
    EXPECT_EQ(trace.output, expected);
  }
}

TEST(Explode, BothBuildsOfTheLoopDecodeTheCorpusAlike) {
  // Both decoders are kept through all samples, modes and sizes, so state carried over from one
  // stream to the next would show as well.
  auto fastest = std::make_unique<Exploder>(DecodePath::Fastest);
  auto portable = std::make_unique<Exploder>(DecodePath::Portable);
  for (const auto& sample : corpus::MakeCorpus(1)) {
    for (LiteralMode mode : {LiteralMode::Binary, LiteralMode::Ascii}) {
      for (DictionarySize size : {DictionarySize::Bytes1024, DictionarySize::Bytes4096}) {
        const Bytes stream = Implode(sample.bytes, mode, size);
        const Trace trace = Decode(*fastest, stream);
        EXPECT_EQ(trace.output, sample.bytes) << sample.name;
        EXPECT_EQ(Decode(*portable, stream).output, trace.output) << sample.name;
      }
    }
  }
}

TEST(Explode, NamesItsResults) {
  // Compares text only while the name comes back as a string or a view; with a bare char pointer
  // EXPECT_EQ would compare addresses.
  EXPECT_EQ(ExplodeResultName(ExplodeOk), "ExplodeOk");
  EXPECT_EQ(ExplodeResultName(ExplodeTruncated), "ExplodeTruncated");
  EXPECT_EQ(ExplodeResultName(ExplodeBadDictSize), "ExplodeBadDictSize");
}

}  // namespace
}  // namespace vk::dcl

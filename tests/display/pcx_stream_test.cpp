#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "display/banks.h"
#include "display/pcx_stream.h"
#include "display/video_mode.h"
#include "support/pcx_writer.h"
#include "support/program_machine.h"

namespace vk::display {
namespace {

using test::ProgramMachine;
using test::Service;

constexpr size_t kBlockBytes = 4096;

// A stream as the decompressor would hand it over: header, pixel data, then
// a 769-byte tail (the marker and the palette) which decodes as pixels too.
std::vector<uint8_t> Stream(const std::vector<uint8_t>& data, const test::PcxHeaderFields& fields = {}) {
  const auto header = test::PcxHeader(640, 480, fields);
  std::vector<uint8_t> stream(header.size() + data.size() + 769);
  std::copy(header.begin(), header.end(), stream.begin());
  std::copy(data.begin(), data.end(), stream.begin() + header.size());
  auto tail = stream.begin() + header.size() + data.size();
  *tail++ = 0x0C;
  for (int i = 0; i < 768; ++i) *tail++ = static_cast<uint8_t>(255 - i % 251);
  return stream;
}

// What the run-length rule makes of everything behind the header.
std::vector<uint8_t> Decoded(const std::vector<uint8_t>& stream) {
  std::vector<uint8_t> out;
  for (size_t i = kPcxHeaderBytes; i < stream.size(); ++i) {
    if ((stream[i] & 0xC0) == 0xC0) {
      if (i + 1 == stream.size()) break;
      const int count = (stream[i] & 0x3F) == 0 ? 1 : stream[i] & 0x3F;
      out.insert(out.end(), count, stream[i + 1]);
      ++i;
    } else {
      out.push_back(stream[i]);
    }
  }
  return out;
}

// Blocks of 4,096 bytes, then the rest (0 to 4,095 bytes), as Explode does.
void Feed(PcxBlockWriter& writer, const std::vector<uint8_t>& stream) {
  std::span<const uint8_t> rest(stream);
  while (rest.size() >= kBlockBytes) {
    writer.Write(rest.first(kBlockBytes));
    rest = rest.subspan(kBlockBytes);
  }
  writer.Write(rest);
}

Palette TailPalette(const std::vector<uint8_t>& stream) {
  Palette palette;
  for (size_t i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(stream[stream.size() - 768 + i] >> 2);
  return palette;
}

class PcxTest : public testing::Test {
 protected:
  void SetUp() override {
    Program& program = m.Start(1);
    owned = std::make_unique<PcxBlockWriter>(program.banks, program.videoMode);
    program.videoMode.SetVideoMode(kResolution640x480);
    program.banks.ClearLinear(0, kVideoMemoryBytes);
    m.pc.Clear();
  }

  // Decodes `stream` and checks video memory against the run-length rule.
  void DecodeAndCompare(const std::vector<uint8_t>& stream) {
    writer().Reset();
    Feed(writer(), stream);
    const auto memory = m.VideoMemory();
    auto expected = Decoded(stream);
    expected.resize(memory.size(), 0);
    ASSERT_EQ(memory, expected);
  }

  ProgramMachine m;
  std::unique_ptr<PcxBlockWriter> owned;
  PcxBlockWriter& writer() { return *owned; }
};

TEST_F(PcxTest, RunsAndSingleBytesDecodeToConsecutiveAddresses) {
  // C0h writes one pixel; C1h one; C2h two; 3Fh is a plain pixel.
  const auto stream = Stream({0xC0, 0x55, 0xC1, 0x66, 0xC2, 0x77, 0x3F, 0xFF, 0xC8});
  DecodeAndCompare(stream);
  const auto memory = m.VideoMemory();
  EXPECT_EQ(std::vector<uint8_t>(memory.begin(), memory.begin() + 6),
            (std::vector<uint8_t>{0x55, 0x66, 0x77, 0x77, 0x3F, 0xC8}));
}

TEST_F(PcxTest, ARunCodeAsABlocksLastByteTakesItsValueFromTheNext) {
  std::vector<uint8_t> data(kBlockBytes - kPcxHeaderBytes - 1, 0x01);
  data.push_back(0xC5);  // the first block's last byte
  data.push_back(0x77);  // the second block's first
  data.push_back(0x02);
  const auto stream = Stream(data);
  DecodeAndCompare(stream);
  const auto memory = m.VideoMemory();
  const size_t at = kBlockBytes - kPcxHeaderBytes - 1;
  EXPECT_EQ(std::vector<uint8_t>(memory.begin() + at, memory.begin() + at + 6),
            (std::vector<uint8_t>{0x77, 0x77, 0x77, 0x77, 0x77, 0x02}));
}

TEST_F(PcxTest, ThePaletteIsTheStreamsLast768BytesWhereverTheBlocksEnd) {
  // Last blocks of 700 bytes (palette from two blocks), 0 bytes (length a
  // multiple of 4,096), exactly 768 and more.
  for (size_t lastBlock : {700u, 1u, 0u, 768u, 769u, 3000u}) {
    SCOPED_TRACE(testing::Message() << "last block " << lastBlock);
    const size_t length = 2 * kBlockBytes + lastBlock;
    std::vector<uint8_t> data(length - kPcxHeaderBytes - 769, 0x10);
    const auto stream = Stream(data);
    ASSERT_EQ(stream.size(), length);
    writer().Reset();
    Feed(writer(), stream);
    EXPECT_TRUE(writer().Complete());
    EXPECT_EQ(writer().DacPalette(), TailPalette(stream));
    writer().Write({});  // an empty block that points nowhere keeps the tail
    EXPECT_EQ(writer().DacPalette(), TailPalette(stream));
  }
}

TEST_F(PcxTest, APictureSpanningTheBanksLandsWhole) {
  const auto image = test::PatternImage(640, 480, 7);
  const auto stream = test::WritePcx(image);
  DecodeAndCompare(stream);
  EXPECT_EQ(writer().DacPalette(), TailPalette(stream));
  // Banks 0 to 4, each reached once, in order (the clearing left bank 7
  // selected); the stream's tail ends in bank 4.
  std::vector<uint16_t> windows;
  for (const auto& r : m.pc.CallsOf(Service::VideoBios, 0x4F05)) windows.push_back(r.dx);
  EXPECT_EQ(windows, (std::vector<uint16_t>{0x00, 0x10, 0x20, 0x30, 0x40}));
}

TEST_F(PcxTest, BytesPastTheVideoMemoryAreDropped) {
  // 9,000 runs of 63 pixels: 567,000 bytes, more than eight banks.
  std::vector<uint8_t> data = {0x42};
  for (int i = 0; i < 9000; ++i) {
    data.push_back(0xFF);
    data.push_back(static_cast<uint8_t>(i));
  }
  const auto stream = Stream(data);
  writer().Reset();
  Feed(writer(), stream);
  const auto memory = m.VideoMemory();
  auto expected = Decoded(stream);
  ASSERT_GT(expected.size(), memory.size());
  expected.resize(memory.size());
  EXPECT_EQ(memory, expected);  // bank 0 still starts with 42h: nothing wrapped
  EXPECT_TRUE(writer().Complete());
}

TEST_F(PcxTest, AStreamTooShortForHeaderAndPaletteIsNotComplete) {
  for (size_t length : {0u, 5u, 127u, 128u, 895u}) {
    writer().Reset();
    Feed(writer(), std::vector<uint8_t>(length, 0x01));
    EXPECT_FALSE(writer().Complete()) << length;
  }
  writer().Reset();
  Feed(writer(), std::vector<uint8_t>(896, 0x01));
  EXPECT_TRUE(writer().Complete());
}

struct HeaderCase {
  const char* name;
  test::PcxHeaderFields fields;
  bool mode13h;
  bool clearBelow350;
};

TEST_F(PcxTest, TheHeaderChoosesTheSmallModeOrTheClearingBelowLine349) {
  const HeaderCase cases[] = {
      {"640 x 480", {}, false, false},
      {"resolution 200", {.yMax = 479, .verticalResolution = 200}, true, false},
      {"YMax 199", {.yMax = 199, .verticalResolution = 480}, true, false},
      {"YMax 199 and resolution 200", {.yMax = 199, .verticalResolution = 200}, true, false},
      {"YMax 350", {.yMax = 350, .verticalResolution = 480}, false, true},
      {"YMax 350 but resolution 200", {.yMax = 350, .verticalResolution = 200}, true, false},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    m.pc.Clear();
    writer().Reset();
    Feed(writer(), Stream({1, 2, 3}, c.fields));
    const auto modeSets = m.pc.CallsOf(Service::VideoBios, 0x0013);
    EXPECT_EQ(modeSets.size(), c.mode13h ? 1u : 0u);
    EXPECT_EQ(m.pc.CallsOf(Service::VideoBios, 0x1201).size(), c.mode13h ? 1u : 0u);
    EXPECT_EQ(writer().State().clearBelow350, c.clearBelow350);
  }
}

}  // namespace
}  // namespace vk::display

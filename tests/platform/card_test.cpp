// The card's DAC, its memory bounds and the frame it shows.

#include <gtest/gtest.h>

#include <array>

#include "platform/virtual_pc.h"
#include "support/fake_host.h"

namespace vk {
namespace {

using platform::kVideoWindowSegment;

// The host is declared before pc because pc's constructor is handed it, and members are built in
// the order of declaration.
struct Machine {
  explicit Machine(platform::MachineConfig config = {}) : pc(host, config) {}
  fakes::FakeHost host;
  platform::VirtualPc pc;

  void Bios(uint16_t ax, uint16_t bx = 0, uint16_t dx = 0) {
    platform::Registers r;
    r.ax = ax;
    r.bx = bx;
    r.dx = dx;
    pc.VideoBios(r);
  }
};

TEST(Dac, WriteIndexMovesOnAfterEveryThirdByteAndKeepsSixBits) {
  Machine m;
  m.pc.Out8(0x3C8, 5);
  // Six bytes fill entries 5 and 6, which leaves the write index at 7. Only the low six bits stay,
  // so 0xFF comes back as 0x3F and 0x40 as 0.
  for (const int v : {0x01, 0x02, 0x03, 0x3F, 0xFF, 0x40}) m.pc.Out8(0x3C9, static_cast<uint8_t>(v));
  EXPECT_EQ(m.pc.In8(0x3C8), 7);
  m.pc.Out8(0x3C7, 5);
  std::array<uint8_t, 6> read{};
  for (auto& v : read) v = m.pc.In8(0x3C9);
  EXPECT_EQ(read, (std::array<uint8_t, 6>{0x01, 0x02, 0x03, 0x3F, 0x3F, 0x00}));
}

TEST(Dac, ReadIndexRunsOnItsOwnAndWrapsAfterEntry255) {
  Machine m;
  m.pc.Out8(0x3C8, 255);
  // The first three bytes go to entry 255 and the next three to entry 0, leaving the write index
  // at 1. The reads below cross the same boundary and must not move that index.
  for (const int v : {0x11, 0x12, 0x13, 0x21, 0x22, 0x23}) m.pc.Out8(0x3C9, static_cast<uint8_t>(v));
  m.pc.Out8(0x3C7, 255);
  EXPECT_EQ(m.pc.In8(0x3C7), 0x00);  // the DAC is in read mode
  std::array<uint8_t, 6> read{};
  for (auto& v : read) v = m.pc.In8(0x3C9);
  EXPECT_EQ(read, (std::array<uint8_t, 6>{0x11, 0x12, 0x13, 0x21, 0x22, 0x23}));
  EXPECT_EQ(m.pc.In8(0x3C8), 1);  // the write index wrapped past 255 too
}

TEST(Card, MemoryBeyondTheCardDropsWritesAndReadsZero) {
  // 512 KB make eight banks, 0 to 7. DX counts in 4 KB units, hence the factor 16 in the calls
  // below.
  Machine m({.videoMemoryBytes = 512 * 1024});
  m.Bios(0x4F02, 0x0101);
  m.Bios(0x4F05, 0x0000, 7 * 16);  // bank 7: the card's last
  m.pc.Poke(kVideoWindowSegment, 0xFFFF, 0x5A);
  m.Bios(0x4F05, 0x0000, 8 * 16);  // bank 8: past its end
  m.pc.Poke(kVideoWindowSegment, 0x0000, 0xA5);
  std::array<uint8_t, 4> block{1, 2, 3, 4};
  // With bank 8 selected the four bytes go to offsets 0xFFFE, 0xFFFF, 0 and 1, and all must be
  // dropped. Had they fallen back onto bank 7, its last byte would read 2 below instead of 0x5A.
  m.pc.PokeBlock(kVideoWindowSegment, 0xFFFE, block.data(), block.size());  // wraps to offset 0
  EXPECT_EQ(m.pc.Peek(kVideoWindowSegment, 0x0000), 0);
  m.Bios(0x4F05, 0x0000, 7 * 16);
  EXPECT_EQ(m.pc.Peek(kVideoWindowSegment, 0xFFFF), 0x5A);  // the card's last byte kept its write
}

TEST(Card, Mode13hShowsTheWindowUnbanked) {
  Machine m;
  // Bank 3 is chosen before the mode is set, so a bank left over from earlier must not shift the
  // picture: the pixel poked below still shows at row 10, column 4.
  m.Bios(0x4F05, 0x0000, 3 * 16);
  m.Bios(0x0013);
  m.pc.Poke(kVideoWindowSegment, 320 * 10 + 4, 9);
  platform::Frame frame;
  m.pc.RenderFrame(frame);
  EXPECT_EQ(frame.width, 320);
  EXPECT_EQ(frame.height, 200);
  EXPECT_EQ(frame.pixels[320 * 10 + 4], 9);
  EXPECT_EQ(m.pc.RefreshHz(), 70);
}

TEST(Card, FrameShowsMemoryThroughThePixelMaskAndDacInEightBits) {
  Machine m;
  m.Bios(0x005F);
  m.pc.Poke(kVideoWindowSegment, 640 + 1, 0xFF);
  m.pc.Out8(0x3C8, 0x0F);
  for (const int v : {0x3F, 0x20, 0x00}) m.pc.Out8(0x3C9, static_cast<uint8_t>(v));
  // The mask is applied to the pixel before the colour lookup: 0xFF & 0x0F = 0x0F, the entry just
  // loaded, whose three bytes start at 15 * 3 = 45 in the frame's palette.
  m.pc.Out8(0x3C6, 0x0F);
  platform::Frame frame;
  m.pc.RenderFrame(frame);
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 480);
  EXPECT_EQ(frame.pixels[640 + 1], 0x0F);
  // Six bits are widened to the full eight-bit range: 0x3F becomes 0xFF and 0x20 becomes 0x82. A
  // plain shift by two would give 0xFC and 0x80.
  EXPECT_EQ((std::array{frame.palette[45], frame.palette[46], frame.palette[47]}),
            (std::array<uint8_t, 3>{0xFF, 0x82, 0x00}));
}

TEST(Card, RefreshOffShowsBlackAndKeepsMemoryAndDac) {
  Machine m;
  m.Bios(0x005F);
  m.pc.Poke(kVideoWindowSegment, 0, 0x0F);
  // Function 12h with BL = 36h switches the refresh: AL = 1 turns it off and AL = 0 on. After it
  // is on again, the pixel and its colour must return without being written anew.
  m.Bios(0x1201, 0x0036);
  platform::Frame frame;
  m.pc.RenderFrame(frame);
  EXPECT_EQ(frame.pixels[0], 0);
  EXPECT_EQ(frame.palette[0x0F * 3], 0);
  m.Bios(0x1200, 0x0036);
  m.pc.RenderFrame(frame);
  EXPECT_EQ(frame.pixels[0], 0x0F);
  EXPECT_EQ(frame.palette[0x0F * 3], 0xFF);  // white, the BIOS colour 15
}

// A host shows a new frame only when the count moves: a change it misses
// stays off the screen, and one counted without a change costs a render.
TEST(Card, ScreenChangesCountWhatAFrameShowsAndNothingElse) {
  // Each row holds one action and whether it must move the count. The two rows that write a value
  // back as it was rely on the mode set leaving pixel 10 and colour 0 at zero.
  const struct {
    const char* what;
    void (*act)(Machine&);
    bool counted;
  } cases[] = {
      {"a pixel changed", [](Machine& m) { m.pc.Poke(kVideoWindowSegment, 10, 0x22); }, true},
      {"a pixel written as it was", [](Machine& m) { m.pc.Poke(kVideoWindowSegment, 10, 0x00); }, false},
      {"a colour changed",
       [](Machine& m) {
         m.pc.Out8(0x3C8, 0x00);
         for (const uint8_t v : {uint8_t{0x3F}, uint8_t{0x00}, uint8_t{0x00}}) m.pc.Out8(0x3C9, v);
       },
       true},
      {"a colour written as it was",
       [](Machine& m) {
         m.pc.Out8(0x3C8, 0x00);
         for (int i = 0; i < 3; ++i) m.pc.Out8(0x3C9, 0x00);
       },
       false},
      {"the pixel mask", [](Machine& m) { m.pc.Out8(0x3C6, 0x0F); }, true},
      {"a mode set", [](Machine& m) { m.Bios(0x0003); }, true},
      {"the refresh off", [](Machine& m) { m.Bios(0x1201, 0x0036); }, true},
      {"a text cell", [](Machine& m) { m.pc.Poke(platform::kTextScreenSegment, 0, 'A'); }, true},
      {"a character printed", [](Machine& m) { m.Bios(0x0E41); }, true},
      {"reads of the DAC, the registers and the memory",
       [](Machine& m) {
         m.pc.Out8(0x3C7, 0x00);
         m.pc.In8(0x3C9);
         m.pc.In8(0x3CC);
         m.pc.Peek(kVideoWindowSegment, 10);
       },
       false},
  };
  for (const auto& c : cases) {
    // A new machine for each case keeps one action from preparing the next. The mode is set before
    // the count is taken, so that its own change is left out.
    Machine m;
    m.Bios(0x005F);
    const uint64_t before = m.pc.ScreenChanges();
    c.act(m);
    // Only whether the count moved matters, not by how much: a colour takes three port writes and
    // may count more than once.
    EXPECT_EQ(m.pc.ScreenChanges() != before, c.counted) << c.what;
  }
}

TEST(Card, ConventionalMemoryIsReachedByPointerAndByPeek) {
  Machine m;
  // 0x1000:0x0010 is linear address 0x10010, the same byte as 0x1001:0x0000, which the peek below
  // uses.
  uint8_t* p = m.pc.Conventional(0x1000, 0x0010, 16);
  ASSERT_NE(p, nullptr);
  p[0] = 0x77;
  EXPECT_EQ(m.pc.Peek(0x1001, 0x0000), 0x77);
  // 0x9FFF0 + 17 = 0xA0001, one byte past the end of conventional memory.
  EXPECT_EQ(m.pc.Conventional(0x9FFF, 0x0000, 17), nullptr);  // runs into the window
  // 0xFFF8 + 16 = 0x10008, beyond the 64 KB of the segment. A plain pointer cannot wrap to offset
  // 0 as real-mode addressing does, so none is given.
  EXPECT_EQ(m.pc.Conventional(0x1000, 0xFFF8, 16), nullptr);  // would wrap its segment
  m.pc.Poke(platform::kVideoBiosSegment, 0, 0x00);
  // An adapter ROM begins with the bytes 55h AAh, so the 0 poked above must have left no trace.
  EXPECT_EQ(m.pc.Peek(platform::kVideoBiosSegment, 0), 0x55);  // ROM keeps its bytes
}

}  // namespace
}  // namespace vk

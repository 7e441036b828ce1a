// The video BIOS: which calls set which mode, the VESA answers, and the
// display combination code.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "support/card_pc.h"
#include "support/tracing_pc.h"

namespace vk {
namespace {

using platform::VideoMode;

struct Machine {
  explicit Machine(const platform::MachineConfig& config = {}) : pc(config) {}
  test::CardPc pc;

  // Gives back the same registers after the call, so whatever the BIOS leaves alone still reads as
  // it was passed.
  platform::Registers Bios(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint8_t* esdi = nullptr) {
    platform::Registers r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.esdi = esdi;
    pc.VideoBios(r);
    return r;
  }
};

// BX decides where AX is shared: with 4F02h, 0100h, 0101h and 0103h set three different sizes.
struct ModeCase {
  uint16_t ax;
  uint16_t bx;
  VideoMode mode;
};

class ModeSetTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeSetTest, SetsTheModeAndClearsVideoMemory) {
  Machine m;
  // A non-zero byte goes in first, since a zero read afterwards would prove nothing on memory that
  // was zero already.
  m.pc.Poke(platform::kVideoWindowSegment, 0, 0x33);
  m.Bios(GetParam().ax, GetParam().bx);
  EXPECT_EQ(m.pc.Card().Mode(), GetParam().mode);
  EXPECT_EQ(m.pc.Card().Memory().Bytes()[0], 0);
}

// Every chipset's 640 x 480 call as its mode word makes it, with BX as the
// mode set passes it; then the standard modes.
INSTANTIATE_TEST_SUITE_P(
    Calls, ModeSetTest,
    ::testing::Values(
        ModeCase{0x005F, 0x0101, VideoMode::Svga640x480}, ModeCase{0x4F02, 0x0101, VideoMode::Svga640x480},
        ModeCase{0x005D, 0x0101, VideoMode::Svga640x480}, ModeCase{0x002E, 0x0101, VideoMode::Svga640x480},
        ModeCase{0x0067, 0x0101, VideoMode::Svga640x480}, ModeCase{0x0062, 0x0101, VideoMode::Svga640x480},
        ModeCase{0x0061, 0x0101, VideoMode::Svga640x480}, ModeCase{0x0070, 0x0030, VideoMode::Svga640x480},
        ModeCase{0x0053, 0x0101, VideoMode::Svga640x480}, ModeCase{0x0079, 0x0101, VideoMode::Svga640x480},
        ModeCase{0x0026, 0x0101, VideoMode::Svga640x480}, ModeCase{0x0069, 0x0000, VideoMode::Svga640x480},
        ModeCase{0x0059, 0x0101, VideoMode::Svga640x480}, ModeCase{0x002D, 0x0101, VideoMode::Svga640x480},
        ModeCase{0x002A, 0x0101, VideoMode::Svga640x480}, ModeCase{0x4F02, 0x0100, VideoMode::Svga640x400},
        ModeCase{0x4F02, 0x0103, VideoMode::Svga800x600}, ModeCase{0x0013, 0x0000, VideoMode::Linear320x200},
        ModeCase{0x0003, 0x0000, VideoMode::Text80x25}),
    [](const auto& test) {
      // Both registers are in the name because 4F02h occurs more than once and test names must be
      // unique, for example Ax4F02_Bx0101. The longest is 13 characters, well within the array.
      char name[32];
      std::snprintf(name, sizeof name, "Ax%04X_Bx%04X", test.param.ax, test.param.bx);
      return std::string(name);
    });

TEST(VideoBios, KeepsMemoryWhenAsked) {
  Machine m;
  m.Bios(0x005F);
  m.pc.Poke(platform::kVideoWindowSegment, 0, 0x33);
  // Bit 7 of the mode number asks to keep memory, so 5Fh becomes DFh. For the VESA call it is bit
  // 15 of BX, so 0101h becomes 8101h. The first mode set had to come before the poke, as it
  // clears.
  m.Bios(0x00DF);
  m.Bios(0x4F02, 0x8101);
  EXPECT_EQ(m.pc.Card().Memory().Bytes()[0], 0x33);
}

TEST(VideoBios, ModeSetPutsTheWindowBackAndTheDefaultColours) {
  Machine m;
  m.Bios(0x4F05, 0x0000);
  m.pc.Out8(0x3C8, 1);
  m.pc.Out8(0x3C9, 0x3F);
  m.Bios(0x005F);
  EXPECT_EQ(m.pc.Card().WindowBase(), 0u);
  EXPECT_EQ(m.pc.Card().Dac().Palette()[3], 0x00);  // entry 1 is blue again
  EXPECT_EQ(m.pc.Card().Dac().Palette()[5], 0x2A);
  EXPECT_EQ(m.pc.Card().RefreshHz(), 60);
}

TEST(VideoBios, VesaAnswersCurrentModeAndModeInformation) {
  Machine m;
  const auto current = m.Bios(0x4F03);
  // 4Fh in AL says that the call is supported, and AH is 0 for success or 1 for failure, which is
  // why the refused mode below answers 014Fh. A fresh machine is in text mode 3.
  EXPECT_EQ(current.ax, 0x004F);
  EXPECT_EQ(current.bx, 0x0003);
  std::array<uint8_t, 256> info{};
  // Filled with a value other than zero, so the zero at the last byte shows that the call wrote
  // the whole 256-byte block.
  info.fill(0xEE);
  EXPECT_EQ(m.Bios(0x4F01, 0, 0x0100, info.data()).ax, 0x004F);
  EXPECT_EQ(info[2], 0x07);                // window A present, readable, writable
  EXPECT_EQ(info[4] | (info[5] << 8), 4);  // in 4 KB steps
  EXPECT_EQ(info[8] | (info[9] << 8), 0xA000);
  // Words are stored low byte first: 640 is 0280h, so 80h is at 12h and 02h at 13h.
  EXPECT_EQ(info[0x12] | (info[0x13] << 8), 640);
  EXPECT_EQ(info[0x14] | (info[0x15] << 8), 400);
  EXPECT_EQ(info[0xFF], 0);
  EXPECT_EQ(m.Bios(0x4F01, 0, 0x0107, info.data()).ax, 0x014F);  // 1280 x 1024 is not offered
}

// AX comes back unchanged, so a caller that looks for 4Fh in AL sees 03h. The mode set is ignored
// as well, and the machine stays in its text mode.
TEST(VideoBios, WithoutAVesaBiosVesaCallsAreNotAnswered) {
  Machine m({.vesaBios = false});
  EXPECT_EQ(m.Bios(0x4F03).ax, 0x4F03);
  m.Bios(0x4F02, 0x0101);
  EXPECT_EQ(m.pc.Card().Mode(), VideoMode::Text80x25);
}

TEST(VideoBios, DisplayCombinationCodeTellsAVga) {
  Machine vga;
  const auto r = vga.Bios(0x1A00);
  // AL must echo 1Ah before BL means anything; code 08h is a VGA with a colour display. Without a
  // VGA, AL keeps the 00h it was called with.
  EXPECT_EQ(r.al(), 0x1A);
  EXPECT_EQ(r.bl(), 0x08);
  Machine none({.vgaPresent = false});
  EXPECT_EQ(none.Bios(0x1A00).al(), 0x00);
}

// The tests that check what the program asked of the BIOS read the tracing
// Pc: it keeps each call as given, not as answered.
TEST(VideoBios, TheTraceKeepsEveryCallAsGiven) {
  Machine m;
  test::TracingPc traced(m.pc);
  for (const uint16_t ax : {uint16_t{0x4F03}, uint16_t{0x0100}}) {
    platform::Registers r;
    r.ax = ax;
    // Both calls carry this CX, but only the cursor call, 0100h, reads it back below.
    r.cx = 0x0800;
    traced.VideoBios(r);
  }
  // 4F03h answers in AX and BX (the mode, 03h).
  const std::vector<platform::Registers> vesa = traced.CallsOf(test::Service::VideoBios, 0x4F03);
  ASSERT_EQ(vesa.size(), 1u);
  // The answer would have put 3 here, so a 0 shows that the registers were copied before the
  // machine handled the call.
  EXPECT_EQ(vesa[0].bx, 0);
  const std::vector<platform::Registers> cursor = traced.CallsOf(test::Service::VideoBios, 0x0100);
  ASSERT_EQ(cursor.size(), 1u);
  EXPECT_EQ(cursor[0].cx, 0x0800);
  EXPECT_EQ(traced.calls.size(), 2u);
}

}  // namespace
}  // namespace vk

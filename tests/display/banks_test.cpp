/*
 * Checks on a virtual PC how pixel addresses, bank switches and mode sets reach the graphics card.
 * Each case starts a fresh ProgramMachine with a chipset id, drives the program's banks and video
 * mode, and compares video memory or the recorded BIOS calls and port writes with fixed values.
 * The current bank is cached, so a test that needs a real switch must first drop the cache or ask
 * for a different bank.
 */
#include <gtest/gtest.h>

#include "display/banks.h"
#include "display/video_mode.h"
#include "support/program_machine.h"

namespace vk::display {
namespace {

using test::ProgramMachine;
using test::Service;

constexpr uint16_t kVesaWindowControl = 0x4F05;

struct PixelCase {
  int x;
  int y;
  ScreenAddress expected;
};

// Banks change in the middle of lines 102, 204, 307 and 409.
constexpr PixelCase kPixelCases[] = {
    {0, 0, {0, 0x0000}},     {255, 102, {0, 0xFFFF}}, {256, 102, {1, 0x0000}}, {511, 204, {1, 0xFFFF}},
    {512, 204, {2, 0x0000}}, {128, 307, {3, 0x0000}}, {384, 409, {4, 0x0000}}, {639, 479, {4, 0xAFFF}},
};

// The Everex sequence carries two bank bits: its bank 4 is bank 0 again.
constexpr uint8_t kChipsetEverex = 12;

TEST(ScreenAddressing, EveryMethodPutsAPixelAtItsLinearAddress) {
  for (uint8_t chipset = 0; chipset < 22; ++chipset) {
    SCOPED_TRACE(testing::Message() << "chipset " << int{chipset});
    ProgramMachine m;
    Program& program = m.Start(chipset);
    program.videoMode.SetVideoMode(kResolution640x480);
    program.banks.InvalidateBank();
    const uint32_t banksReached = chipset == kChipsetEverex ? 4 : 5;
    uint8_t colour = 1;
    for (const PixelCase& c : kPixelCases) {
      const ScreenAddress at = PixelAddress(c.x, c.y);
      EXPECT_EQ(at, c.expected) << c.x << "," << c.y;
      // On chipset 12 the case at (384, 409), bank 4 offset 0, would land on pixel (0, 0) and
      // spoil the first case, so bank 4 is neither written nor compared there.
      if (at.bank < banksReached) program.banks.WriteByte(at.bank, at.offset, colour);
      ++colour;
    }
    const auto memory = m.VideoMemory();
    colour = 1;
    for (const PixelCase& c : kPixelCases) {
      if (c.expected.bank < banksReached) {
        EXPECT_EQ(memory[c.y * 640 + c.x], colour) << c.x << "," << c.y;
      }
      // Counts skipped cases too, so that a case has the same colour here as in the writing loop.
      ++colour;
    }
  }
}

TEST(SelectBank, ReachesTheCardOnlyWhenTheBankChanges) {
  ProgramMachine m;
  Program& program = m.Start(1);
  Banks& banks = program.banks;
  // Reads the whole call log afresh, so the sizes below are running totals.
  auto switches = [&m] { return m.pc.CallsOf(Service::VideoBios, kVesaWindowControl); };

  banks.SelectBank(0);  // CurrentBank starts at 0
  EXPECT_TRUE(switches().empty());

  banks.SelectBank(3);
  banks.SelectBank(3);
  ASSERT_EQ(switches().size(), 1u);
  // DX is the bank times 16: bank 3 gives 0x30.
  EXPECT_EQ(switches()[0].dx, 0x0030);
  EXPECT_EQ(switches()[0].bx, 0x0000);

  banks.InvalidateBank();
  EXPECT_EQ(banks.CurrentBank(), kNoBankCached);
  banks.SelectBank(0);
  ASSERT_EQ(switches().size(), 2u);
  EXPECT_EQ(switches()[1].dx, 0x0000);

  // A direct switch leaves the cache alone.
  banks.SwitchBank(2);
  EXPECT_EQ(banks.CurrentBank(), 0);
  banks.SelectBank(0);
  // One call each for banks 3, 0 and 2. The last SelectBank(0) adds none, because the cache still
  // says 0 although the card is on bank 2.
  EXPECT_EQ(switches().size(), 3u);
}

TEST(SelectBank, WritesBeyondTheVideoMemoryAreDropped) {
  ProgramMachine m;
  Program& program = m.Start(3);
  program.videoMode.SetVideoMode(kResolution640x480);
  const auto before = m.VideoMemory();
  m.pc.Clear();
  // 256 and 4096 become 0 when cut to a byte, so a narrowed bank number would show up as a write
  // into bank 0.
  for (uint32_t bank : {8u, 9u, 16u, 255u, 256u, 4096u}) {
    program.banks.WriteByte(bank, 0x1234, 0x77);
    program.banks.FillInBank(bank, 0, 0x77, 0x10000);
  }
  EXPECT_TRUE(m.pc.portWrites.empty());
  EXPECT_EQ(m.VideoMemory(), before);
}

struct ModeCase {
  uint8_t chipset;
  uint8_t resolution;
  uint16_t ax;
  uint16_t bx;
};

// For chipset 12 the table's mode words 0 and 1 arrive in BX as 0x30 and 0x31.
constexpr ModeCase kModeCases[] = {
    {12, kResolution640x480, 0x0070, 0x0030},
    {12, kResolution800x600, 0x0070, 0x0031},
    {12, kResolution640x400, 0x0070, 0x0030},
    {16, kResolution640x480, 0x0069, 0x0000},
    {16, kResolution800x600, 0x006B, 0x0000},
    {1, kResolution640x480, 0x4F02, 0x0101},
    {1, kResolution800x600, 0x4F02, 0x0103},
    {0, kResolution640x400, 0x005E, 0x0100},
    {3, kResolution640x480, 0x002E, 0x0101},
    {21, kResolution800x600, 0x002F, 0x0103},
    {20, 7, 0x002A, 0x0101},  // any other code asks for 640 x 480
};

TEST(SetVideoMode, HandsTheBiosTheModeOfTheChipset) {
  for (const ModeCase& c : kModeCases) {
    SCOPED_TRACE(testing::Message() << "chipset " << int{c.chipset} << " resolution " << int{c.resolution});
    ProgramMachine m;
    Program& program = m.Start(c.chipset);
    program.videoMode.SetVideoMode(c.resolution);
    ASSERT_EQ(m.pc.calls.size(), 1u);
    EXPECT_EQ(m.pc.calls[0].in.ax, c.ax);
    EXPECT_EQ(m.pc.calls[0].in.bx, c.bx);
  }
}

TEST(SetVideoMode, AChipsetBeyondTheTableUsesTheStoredWordsAndSwitchesNoBank) {
  ProgramMachine m;
  Program& program = m.Start(1);
  // The table ends at id 21. For 22 the first stored word goes to the BIOS in AX, and SwitchBank
  // makes neither a call nor a port write.
  program.banks.SetChipsetId(22);
  program.banks.SetModeWords({0x1234, 0x5678, 0x9ABC});
  program.videoMode.SetVideoMode(kResolution640x480);
  program.banks.SwitchBank(3);
  ASSERT_EQ(m.pc.calls.size(), 1u);
  EXPECT_EQ(m.pc.calls[0].in.ax, 0x1234);
  EXPECT_TRUE(m.pc.portWrites.empty());
}

}  // namespace
}  // namespace vk::display

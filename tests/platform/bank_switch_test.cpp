// Every bank-switch method, run through the card: what each method draws
// through the A000h window lands in its own 64 KB of video memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "display/bank_switch.h"
#include "display/chipset_table.h"
#include "platform/card/bank_decoder.h"
#include "support/card_pc.h"
#include "support/tracing_pc.h"

namespace vk {
namespace {

using test::PortWrite;

// The size of the window at A000h and so the distance between two banks in card memory: bank 3
// starts at 3 * 0x10000 = 0x30000.
constexpr uint32_t kBankBytes = 0x10000;
// The first and last byte of the window and two between them. A bank base that is off by a little
// shows at the two ends, where a byte would land in a neighbouring bank.
constexpr uint16_t kProbeOffsets[] = {0x0000, 0x1234, 0x8000, 0xFFFF};

struct MethodCase {
  uint8_t chipsetId;
  int banks;  // how many banks, from 0, the method's registers can express on a 1 MB card
};

// Everex sets two bank bits and the ET-3000 three; the rest reach all
// sixteen banks of 1 MB.
constexpr MethodCase kMethods[] = {
    {0, 16},  {1, 16},  {2, 16},  {3, 16},  {4, 16},  {5, 16},  {6, 16},  {7, 16},
    {8, 16},  {9, 16},  {10, 16}, {11, 8},  {12, 4},  {13, 16}, {14, 16}, {15, 16},
    {16, 16}, {17, 16}, {18, 16}, {19, 16}, {20, 16}, {21, 16},
};

// At one offset two banks always get different tags, as each bank adds 7 and the largest value,
// 0x40 + 15 * 7 + 15 = 184, still fits a byte. Different offsets may share a tag: bank 0 at 0x8000
// and bank 1 at 0x1234 both give 0x48.
uint8_t Tag(int bank, uint16_t offset) {
  return static_cast<uint8_t>(0x40 + bank * 7 + (offset >> 12));
}

// VESA function 4F02h takes the mode number in BX; 0101h is 640 by 480 in 256 colours.
void SetMode640x480(platform::Pc& pc) {
  platform::Registers r;
  r.ax = 0x4F02;
  r.bx = 0x0101;
  pc.VideoBios(r);
}

class BankSwitchTest : public ::testing::TestWithParam<MethodCase> {};

TEST_P(BankSwitchTest, DrawsEveryBankItCanExpressIntoItsOwnMemory) {
  const MethodCase method = GetParam();
  test::CardPc pc;
  SetMode640x480(pc);

  for (int bank = 0; bank < method.banks; ++bank) {
    display::SwitchBank(pc, method.chipsetId, static_cast<uint8_t>(bank));
    for (const uint16_t offset : kProbeOffsets)
      pc.Poke(platform::kVideoWindowSegment, offset, Tag(bank, offset));
    EXPECT_EQ(pc.Card().WindowBase(), bank * kBankBytes) << "bank " << bank;
  }
  // Reading starts only after the last bank is written. Two banks that shared memory would pass a
  // check made at once, but here the later one has overwritten the earlier.
  const auto memory = pc.Card().Memory().Bytes();
  for (int bank = 0; bank < method.banks; ++bank) {
    for (const uint16_t offset : kProbeOffsets) {
      EXPECT_EQ(memory[bank * kBankBytes + offset], Tag(bank, offset))
          << "bank " << bank << " offset " << offset;
    }
  }
  // And the window reads back what lies in the bank it shows.
  display::SwitchBank(pc, method.chipsetId, 1);
  EXPECT_EQ(pc.Peek(platform::kVideoWindowSegment, 0x1234), Tag(1, 0x1234));
}

// The name may hold letters and digits only and must be unique, so the chipset number makes it, as
// in Chipset12.
INSTANTIATE_TEST_SUITE_P(AllMethods, BankSwitchTest, ::testing::ValuesIn(kMethods),
                         [](const auto& test) { return "Chipset" + std::to_string(test.param.chipsetId); });

// A row added to the chipset table fails here until it gets a case above. Only the counts are
// compared, not the numbers.
TEST(BankSwitch, CoversEveryRowOfTheChipsetTable) {
  EXPECT_EQ(std::size(kMethods), display::kChipsetTable.size());
}

// The byte written to a register through its index/data pair.
std::optional<uint8_t> ValueWritten(std::span<const PortWrite> log, uint16_t indexPort, uint8_t index) {
  // Later matches overwrite earlier ones, so the last value written wins, and an index never
  // selected gives nullopt. The data write must follow its index write directly. The index must be
  // a byte write; a word write to the same port does not match.
  std::optional<uint8_t> value;
  for (size_t i = 0; i + 1 < log.size(); ++i) {
    if (log[i] == PortWrite{indexPort, index, false} && log[i + 1].port == indexPort + 1) {
      value = static_cast<uint8_t>(log[i + 1].value);
    }
  }
  return value;
}

// The tracer records what passes through it to the card, so it is built on pc and must be declared
// after it.
struct Machine {
  test::CardPc pc;
  test::TracingPc traced{pc};
};

TEST(BankSwitch, TridentWritesTheBankWithBitOneInverted) {
  Machine m;
  display::SwitchBank(m.traced, 2, 0);
  // Bank 0 with bit one flipped is 2, and bank 2 becomes 0.
  EXPECT_EQ(ValueWritten(m.traced.portWrites, 0x3C4, 0x0E), 0x02);
  m.traced.Clear();
  display::SwitchBank(m.traced, 2, 2);
  EXPECT_EQ(ValueWritten(m.traced.portWrites, 0x3C4, 0x0E), 0x00);
}

TEST(BankSwitch, TsengWritesBothEncodingsOfPort3CDh) {
  Machine m;
  display::SwitchBank(m.traced, 3, 3);
  // The ET-4000 takes the bank in both halves of the byte: 3 gives 0x33.
  EXPECT_EQ(m.traced.portWrites.back(), (PortWrite{0x3CD, 0x33, false}));
  EXPECT_EQ(m.pc.Card().Method(), platform::BankMethod::TsengEt4000);
  display::SwitchBank(m.traced, 11, 4);
  // The ET-3000 has three bits for each copy and bit 6 set: 0x40 + (4 << 3) + 4 = 0x64.
  EXPECT_EQ(m.traced.portWrites.back(), (PortWrite{0x3CD, 0x64, false}));
  EXPECT_EQ(m.pc.Card().Method(), platform::BankMethod::TsengEt3000);
}

TEST(BankSwitch, VesaCountsTheWindowIn4KbUnits) {
  Machine m;
  display::SwitchBank(m.traced, 1, 2);
  const std::vector<platform::Registers> calls = m.traced.CallsOf(test::Service::VideoBios, 0x4F05);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].bx, 0x0000);
  // 64 KB holds sixteen units of 4 KB, so bank 2 is 2 * 16 = 0x20.
  EXPECT_EQ(calls[0].dx, 0x0020);
  EXPECT_TRUE(m.traced.portWrites.empty());
}

TEST(BankSwitch, ChipsAndTechWritesWordsOnly) {
  Machine m;
  display::SwitchBank(m.traced, 14, 3);
  // A word sent to a port puts its low byte there and its high byte on the next port. So 0x0C10
  // selects index 0x10 and writes 0x0C, which is bank 3 times four. The comparison fixes the order
  // of the writes as well.
  const std::vector<PortWrite> expected = {
      {0x46E8, 0x001E, true}, {0x0103, 0x0080, true}, {0x46E8, 0x000E, true}, {0x3D6, 0x0C10, true}};
  EXPECT_EQ(m.traced.portWrites, expected);
}

TEST(BankSwitch, EverexCannotExpressBankFourAndShowsBankZero) {
  Machine m;
  // Bank 3 first moves the window off zero, so the base of 0 below must come from the second
  // switch, where 4 loses its third bit.
  display::SwitchBank(m.traced, 12, 3);
  display::SwitchBank(m.traced, 12, 4);
  EXPECT_EQ(m.pc.Card().WindowBase(), 0u);
}

TEST(BankSwitch, RowsBeyondTheTableDoNothing) {
  Machine m;
  // The table's rows run from 0 to 21, so 22 is the first number past it and 255 the largest the
  // parameter can hold.
  display::SwitchBank(m.traced, 22, 3);
  display::SwitchBank(m.traced, 255, 1);
  EXPECT_TRUE(m.traced.portWrites.empty());
  EXPECT_TRUE(m.traced.calls.empty());
}

TEST(BankSwitch, TheMethodWrittenLastDecides) {
  Machine m;
  display::SwitchBank(m.traced, 16, 3);  // S3
  display::SwitchBank(m.traced, 0, 1);   // Paradise
  EXPECT_EQ(m.pc.Card().WindowBase(), kBankBytes);
  // The same S3 bank as in the first switch: asking for it again must still take the window back
  // from Paradise.
  display::SwitchBank(m.traced, 16, 3);
  EXPECT_EQ(m.pc.Card().WindowBase(), 3 * kBankBytes);
}

}  // namespace
}  // namespace vk

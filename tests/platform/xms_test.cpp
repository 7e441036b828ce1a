// The XMS driver: finding it, the free-memory check, and moves into
// extended memory and out to the banked window.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/virtual_pc.h"
#include "support/fake_host.h"

namespace vk {
namespace {

// The host is declared before the Pc because members are built in that order and the Pc's
// constructor is given the host.
struct Machine {
  explicit Machine(platform::MachineConfig config = {}) : pc(host, config) {}
  fakes::FakeHost host;
  platform::VirtualPc pc;

  // Returns the registers as the driver left them: AX tells success (1) or failure (0), BL the
  // error code, and DX a handle or a size.
  platform::Registers Xms(uint16_t ax, uint16_t dx = 0, uint8_t* record = nullptr) {
    platform::Registers r;
    r.ax = ax;
    r.dx = dx;
    r.dssi = record;
    pc.XmsDriver(r);
    return r;
  }
};

// The 16-byte move record, little-endian.
std::array<uint8_t, 16> MoveRecord(uint32_t length, uint16_t sourceHandle, uint32_t sourceOffset,
                                   uint16_t destinationHandle, uint32_t destinationOffset) {
  // Layout: length at 0, source handle at 4, source offset at 6, destination handle at 10,
  // destination offset at 12. Handle 0 means conventional memory, and its offset field then holds
  // a real-mode address.
  std::array<uint8_t, 16> r{};
  auto put = [&r](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) r[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put(0, length, 4);
  put(4, sourceHandle, 2);
  put(6, sourceOffset, 4);
  put(10, destinationHandle, 2);
  put(12, destinationOffset, 4);
  return r;
}

uint32_t RealMode(uint16_t segment, uint16_t offset) {
  // Segment in the high word, so 2000h:000Eh is stored as 0E 00 00 20, the offset word first.
  return (static_cast<uint32_t>(segment) << 16) | offset;
}

TEST(Xms, MultiplexFindsTheDriverOnlyWhenPresent) {
  Machine m;
  platform::Registers r;
  r.ax = 0x4300;
  m.pc.Multiplex(r);
  EXPECT_EQ(r.al(), 0x80);
  Machine none({.xmsPresent = false});
  // AX is set again because the first call left its answer in AL.
  r.ax = 0x4300;
  none.pc.Multiplex(r);
  EXPECT_EQ(r.al(), 0x00);
}

TEST(Xms, RefusesA302KbBlockWith301KbFree) {
  Machine m({.xmsFreeKb = 301});
  const auto free = m.Xms(0x0800);
  EXPECT_EQ(free.ax, 301);
  EXPECT_EQ(free.dx, 301);
  const auto refused = m.Xms(0x0900, 302);
  EXPECT_EQ(refused.ax, 0);
  EXPECT_EQ(refused.bl(), 0xA0);
  // The refused request must have taken nothing, or this exact fit of 301 KB would fail as well.
  const auto granted = m.Xms(0x0900, 301);
  EXPECT_EQ(granted.ax, 1);
  EXPECT_EQ(m.Xms(0x0800).dx, 0);
  EXPECT_EQ(m.Xms(0x0A00, granted.dx).ax, 1);
  EXPECT_EQ(m.Xms(0x0800).dx, 301);
  EXPECT_EQ(m.Xms(0x0A00, granted.dx).bl(), 0xA2);  // freed already
}

TEST(Xms, MovesFromConventionalMemoryIntoABlockAndOutToTheWindowBank) {
  Machine m;
  const uint16_t handle = m.Xms(0x0900, 302).dx;
  uint8_t* buffer = m.pc.Conventional(0x2000, 0x000E, 4);
  ASSERT_NE(buffer, nullptr);
  for (uint8_t i = 0; i < 4; ++i) buffer[i] = static_cast<uint8_t>(0xC0 + i);

  // The target is byte 163,840, inside the block's 309,248 bytes and beyond the first 64 KB, so an
  // offset cut to 16 bits would miss it.
  auto in = MoveRecord(4, 0, RealMode(0x2000, 0x000E), handle, 65536 * 2 + 0x8000);
  EXPECT_EQ(m.Xms(0x0B00, 0, in.data()).ax, 1);

  platform::Registers bank;
  bank.ax = 0x4F05;
  // The window moves in 4 KB steps: 32 of them make 128 KB, the third 64 KB bank.
  bank.dx = 2 * 16;
  m.pc.VideoBios(bank);
  auto out = MoveRecord(4, handle, 65536 * 2 + 0x8000, 0, RealMode(0xA000, 0x8000));
  EXPECT_EQ(m.Xms(0x0B00, 0, out.data()).ax, 1);
  // Reads one byte more on either side of the four, so a move that starts early or runs long shows
  // up.
  std::array<uint8_t, 6> shown{};
  m.pc.PeekBlock(platform::kVideoWindowSegment, 0x7FFF, shown.data(), shown.size());
  EXPECT_EQ(shown, (std::array<uint8_t, 6>{0x00, 0xC0, 0xC1, 0xC2, 0xC3, 0x00}));
}

TEST(Xms, RejectsOddLengthsAndMovesOutsideTheBlock) {
  Machine m;
  const uint16_t handle = m.Xms(0x0900, 1).dx;
  auto odd = MoveRecord(3, 0, RealMode(0x2000, 0), handle, 0);
  EXPECT_EQ(m.Xms(0x0B00, 0, odd.data()).bl(), 0xA7);
  // The length is even, so only the range is wrong: 1022 + 4 = 1026, two bytes past the 1 KB
  // block.
  auto past = MoveRecord(4, 0, RealMode(0x2000, 0), handle, 1022);
  EXPECT_EQ(m.Xms(0x0B00, 0, past.data()).bl(), 0xA6);
  auto unknown = MoveRecord(2, 9, 0, 0, RealMode(0x2000, 0));
  EXPECT_EQ(m.Xms(0x0B00, 0, unknown.data()).bl(), 0xA3);
}

}  // namespace
}  // namespace vk

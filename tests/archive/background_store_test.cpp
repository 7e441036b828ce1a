/*
 * Tests the background picture that is kept in extended memory: loading it there, redrawing it to
 * the screen and freeing it. Each test builds a simulated machine, gives its issue a background
 * before Start, and then drives the program's backgroundStore. The checks rest mainly on the
 * machine's log of service calls, from which block moves are decoded back into lengths, handles
 * and offsets. The log runs on from load to redraw, so it has to be cleared between them for the
 * redraw to be judged alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/background_store.h"
#include "display/banks.h"
#include "display/video_mode.h"
#include "support/exit_code.h"
#include "support/program_machine.h"

namespace vk::archive {
namespace {

using test::ExitCodeOf;
using test::ProgramMachine;
using test::Service;

constexpr uint16_t kVesaWindowControl = 0x4F05;

// One XMS move record, its fields in the order they have in the 16 bytes. Handle 0 stands for
// conventional memory; the offset beside it is then a segment in the high word and an offset in
// the low one.
struct Move {
  uint32_t length;
  uint16_t sourceHandle;
  uint32_t sourceOffset;
  uint16_t destinationHandle;
  uint32_t destinationOffset;
};

// Starts at the highest byte and shifts each lower one in: 00 80 00 00 gives 0x8000. The caller
// keeps at + count within the vector and count at 4 or less.
uint32_t Le(const std::vector<uint8_t>& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

std::vector<Move> Moves(const test::TracingPc& pc) {
  std::vector<Move> moves;
  for (const auto& call : pc.calls) {
    if (call.xmsMoveRecord.empty()) continue;
    const auto& r = call.xmsMoveRecord;
    // The record is packed: the source offset begins at byte 6, right after the handle, so the
    // fields are read one by one. A Move laid over the bytes would have padding there.
    moves.push_back({Le(r, 0, 4), static_cast<uint16_t>(Le(r, 4, 2)), Le(r, 6, 4),
                     static_cast<uint16_t>(Le(r, 10, 2)), Le(r, 12, 4)});
  }
  return moves;
}

std::vector<uint8_t> BackgroundPixels() {
  std::vector<uint8_t> pixels(kBackgroundBytes);
  // i * 7 alone repeats every 256 bytes, so all full blocks of 32768 would look alike and a
  // swapped pair would pass. The row number sets them apart: it is 0 where the first block starts
  // and 51 where the second does.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / 640);
  return pixels;
}

TEST(BackgroundStore, TooLittleExtendedMemoryEndsAtOnceWithCode1) {
  for (uint32_t freeKb : {301u, 0u}) {
    ProgramMachine m({.xmsFreeKb = freeKb});
    m.issue.SetBackground(BackgroundPixels());
    Program& program = m.Start();
    EXPECT_EQ(ExitCodeOf([&] { program.backgroundStore.LoadBackground(); }), 1) << freeKb;
    EXPECT_NE(m.messages.str().find("Nincs elég XMS memória!\n"), std::string::npos) << m.messages.str();
    EXPECT_FALSE(program.backgroundStore.Allocated());
    // Function 09h allocates: the free amount is judged before it, so no handle has to be given
    // back.
    EXPECT_TRUE(m.pc.CallsOf(Service::XmsDriver, 0x0900).empty());
  }
}

TEST(BackgroundStore, WithoutAnXmsDriverEndsAtOnceWithCode1) {
  ProgramMachine m({.xmsPresent = false});
  m.issue.SetBackground(BackgroundPixels());
  Program& program = m.Start();
  EXPECT_EQ(ExitCodeOf([&] { program.backgroundStore.LoadBackground(); }), 1);
  EXPECT_NE(m.messages.str().find("Hiba az XMS memóriában!\n"), std::string::npos) << m.messages.str();
  EXPECT_TRUE(m.pc.CallsOf(Service::XmsDriver, 0x0000).empty());
}

TEST(BackgroundStore, JustEnoughExtendedMemoryIsTaken) {
  ProgramMachine m({.xmsFreeKb = 302});
  m.issue.SetBackground(BackgroundPixels());
  Program& program = m.Start();
  program.backgroundStore.LoadBackground();
  const auto allocations = m.pc.CallsOf(Service::XmsDriver, 0x0900);
  ASSERT_EQ(allocations.size(), 1u);
  EXPECT_EQ(allocations[0].dx, kBackgroundStoreKb);
  EXPECT_TRUE(program.backgroundStore.Allocated());
}

TEST(BackgroundStore, LoadsInTenReadsAndRedrawsInTenMovesEndingOnBank0) {
  ProgramMachine m;
  const auto pixels = BackgroundPixels();
  m.issue.SetBackground(pixels);
  Program& program = m.Start(1);
  program.backgroundStore.LoadBackground();

  const auto loads = Moves(m.pc);
  ASSERT_EQ(loads.size(), 10u);
  for (size_t i = 0; i < loads.size(); ++i) {
    EXPECT_EQ(loads[i].length, i < 9 ? 32'768u : 12'288u);
    EXPECT_EQ(loads[i].sourceHandle, 0);
    EXPECT_EQ(loads[i].destinationOffset, i * 32'768);
  }

  program.videoMode.SetVideoMode(display::kResolution640x480);
  // Starts away from bank 0, so that the redraw has to select it by itself.
  program.banks.SelectBank(3);
  // Drops the ten loading moves, which Moves would otherwise return ahead of the redraw's.
  m.pc.Clear();
  program.backgroundStore.RedrawBackground();

  const auto moves = Moves(m.pc);
  ASSERT_EQ(moves.size(), 10u);
  for (size_t i = 0; i < moves.size(); ++i) {
    EXPECT_EQ(moves[i].length, i < 9 ? 32'768u : 12'288u) << i;
    EXPECT_EQ(moves[i].sourceOffset, i * 32'768) << i;
    EXPECT_EQ(moves[i].destinationHandle, 0);
    // A bank of 64 KB takes two blocks, the even one at A000:0000 and the odd one at A000:8000.
    EXPECT_EQ(moves[i].destinationOffset, 0xA0000000u | (i % 2 == 0 ? 0u : 0x8000u)) << i;
  }
  // A switch before each bank's pair of moves, then back to bank 0; the
  // cache is dropped so that the next drawing selects its bank afresh.
  std::vector<uint16_t> windows;
  for (const auto& call : m.pc.calls) {
    if (call.service == Service::VideoBios && call.in.ax == kVesaWindowControl) windows.push_back(call.in.dx);
  }
  EXPECT_EQ(windows, (std::vector<uint16_t>{0x00, 0x10, 0x20, 0x30, 0x40, 0x00}));
  EXPECT_EQ(program.banks.CurrentBank(), display::kNoBankCached);

  auto memory = m.VideoMemory();
  memory.resize(kBackgroundBytes);
  EXPECT_TRUE(memory == pixels);
}

TEST(BackgroundStore, ALongerTailStopsAtTheEndOfTheBlock) {
  ProgramMachine m;
  auto pixels = BackgroundPixels();
  pixels.resize(kBackgroundStoreBytes + 5000, 0x99);
  m.issue.SetBackground(pixels);
  Program& program = m.Start();
  program.backgroundStore.LoadBackground();
  uint32_t stored = 0;
  for (const Move& move : Moves(m.pc)) stored += move.length;
  EXPECT_EQ(stored, kBackgroundStoreBytes);
}

TEST(BackgroundStore, IsFreedOnceAndOnlyWhenAllocated) {
  ProgramMachine m;
  m.issue.SetBackground(BackgroundPixels());
  Program& program = m.Start();
  // Before a load there is no handle, so this must pass without a call of any service.
  program.backgroundStore.ReleaseBackgroundStore();
  EXPECT_TRUE(m.pc.calls.empty());

  program.backgroundStore.LoadBackground();
  EXPECT_EQ(ExitCodeOf([&] { program.Shutdown(); }), 0);
  EXPECT_EQ(m.pc.CallsOf(Service::XmsDriver, 0x0A00).size(), 1u);
  // Shutdown has already freed the block, so the count of function 0Ah calls has to stay at one.
  program.backgroundStore.ReleaseBackgroundStore();
  EXPECT_EQ(m.pc.CallsOf(Service::XmsDriver, 0x0A00).size(), 1u);
}

}  // namespace
}  // namespace vk::archive

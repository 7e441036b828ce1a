/*
 * Drives the pointer on a virtual machine in menu mode and compares video memory, byte by byte,
 * with what should be there. The fixture prepares a fresh background, a step moves the mouse and
 * then calls UpdatePointer, and the helpers check the square the pointer now covers and the square
 * it has left. Video memory holds 640 bytes to a line, so a pixel lies at y * 640 + x, also in the
 * lines below the visible 480.
 */
#include <gtest/gtest.h>

#include "menu/pointer.h"
#include "support/menu_machine.h"

namespace vk::menu {
namespace {

using test::MenuMachine;

// The pointer images cover their square but for the top right pixel.
void ExpectPointerAt(const std::vector<uint8_t>& memory, int x, int y, uint8_t colour) {
  for (int line = 0; line < kPointerSize; ++line) {
    for (int column = 0; column < kPointerSize; ++column) {
      const size_t at = static_cast<size_t>(y + line) * 640 + x + column;
      const uint8_t expected =
          line == 0 && column == 15 ? MenuMachine::BackgroundAt(x + column, y + line) : colour;
      ASSERT_EQ(memory[at], expected) << "pointer pixel " << column << "," << line;
    }
  }
}

// Lines below 480 hold nothing but what the pointer leaves there.
uint8_t ScreenAt(int x, int y) {
  return y < 480 ? MenuMachine::BackgroundAt(x, y) : 0;
}

// The square at (x, y) as it was before any pointer, but where the pointer
// at (coverX, coverY) lies over it.
void ExpectUncoveredAt(const std::vector<uint8_t>& memory, int x, int y, int coverX = -100,
                       int coverY = -100) {
  for (int line = 0; line < kPointerSize; ++line) {
    for (int column = 0; column < kPointerSize; ++column) {
      const int px = x + column;
      const int py = y + line;
      // Pixels under the new pointer are skipped, since they show its image: from (250, 100) to
      // (250, 102) the two squares share 14 of their 16 lines. The default cover at -100 lies off
      // the screen, so then nothing is skipped.
      if (px >= coverX && px < coverX + kPointerSize && py >= coverY && py < coverY + kPointerSize) continue;
      ASSERT_EQ(memory[static_cast<size_t>(py) * 640 + px], ScreenAt(px, py))
          << "pixel " << column << "," << line;
    }
  }
}

class PointerTest : public testing::Test {
 protected:
  void SetUp() override {
    Program& p = m.StartInMenuMode();
    p.backgroundStore.RedrawBackground();
    // The redraw has replaced what was on the screen, so the first update must not put back a
    // square saved before it.
    p.pointerFlags.saveUnderInvalid = true;
  }
  void MoveAndUpdate(int x, int y) {
    m.machine.MoveMouse(x, y);
    m.program().pointer.UpdatePointer();
  }

  MenuMachine m;
};

TEST_F(PointerTest, DrawsWhereItMovesAndPutsBackWhatItCovered) {
  // Across the bank 0/1 boundary at line 102, x 256, then into the hidden
  // lines below 480, then back.
  const std::pair<int, int> path[] = {{100, 100}, {250, 100}, {250, 102}, {600, 472}, {10, 10}};
  std::pair<int, int> previous{-1, -1};
  for (const auto& [x, y] : path) {
    SCOPED_TRACE(testing::Message() << "to " << x << "," << y);
    MoveAndUpdate(x, y);
    const auto memory = m.VideoMemory();
    ExpectPointerAt(memory, x, y, test::kArrowColour);
    if (previous.first >= 0) ExpectUncoveredAt(memory, previous.first, previous.second, x, y);
    previous = {x, y};
  }
}

TEST_F(PointerTest, KeepsItsLowestLinesInTheHiddenLinesOfTheCard) {
  MoveAndUpdate(600, 472);
  const auto memory = m.VideoMemory();
  for (int line = 480; line < 488; ++line) EXPECT_EQ(memory[line * 640 + 600], test::kArrowColour) << line;
  EXPECT_EQ(memory[488 * 640 + 600], 0);
  EXPECT_EQ(m.Frame().pixels[479 * 640 + 600], test::kArrowColour);
}

TEST_F(PointerTest, AfterARedrawBelowItTheFirstMovePutsNothingBack) {
  Program& p = m.program();
  MoveAndUpdate(100, 100);
  // The old pointer's top left pixel is byte 100 * 640 + 100 = 64,100, inside bank 0, so this fill
  // covers it. If the next move put the saved square back, the 0x33 there would be lost.
  p.banks.FillInBank(0, 0, 0x33, 0x10000);
  p.pointerFlags.saveUnderInvalid = true;
  MoveAndUpdate(200, 20);
  const auto memory = m.VideoMemory();
  EXPECT_EQ(memory[100 * 640 + 100], 0x33);
  EXPECT_FALSE(p.pointerFlags.saveUnderInvalid);
}

TEST_F(PointerTest, NeitherMovesNorDrawsWhileFrozenButReportsTheButtons) {
  Program& p = m.program();
  MoveAndUpdate(100, 100);
  p.pointerFlags.pointerFrozen = true;
  m.machine.MoveMouse(300, 300);
  m.machine.SetMouseButtons(2);
  EXPECT_EQ(p.pointer.UpdatePointer(), 2);
  EXPECT_EQ(p.pointer.X(), 100);
  ExpectUncoveredAt(m.VideoMemory(), 300, 300);
}

TEST_F(PointerTest, StaysUntouchedWhenTheMouseHasNotMoved) {
  Program& p = m.program();
  MoveAndUpdate(100, 100);
  p.banks.FillInBank(1, 0, 0x44, 0x10000);  // lines 102 onwards, under the pointer
  p.pointer.UseImage(PointerImage::Disk);
  p.pointer.UpdatePointer();
  EXPECT_EQ(m.VideoMemory()[110 * 640 + 100], 0x44);
  MoveAndUpdate(101, 100);
  ExpectPointerAt(m.VideoMemory(), 101, 100, test::kDiskColour);
}

}  // namespace
}  // namespace vk::menu

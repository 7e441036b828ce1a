/*
 * Draws one menu page on the virtual PC and reads it back from video memory, once redrawn in view
 * and once rebuilt behind a dark screen. The fixture puts its items and a solid glyph into the
 * issue before it starts the program, then selects page 1. Both page tests go through
 * ExpectPageOneDrawn, so the two ways of drawing must leave the same picture; they differ in the
 * flags, BIOS calls and pauses checked around it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/menu_palette.h"
#include "display/text_renderer.h"
#include "menu/menu_page.h"
#include "services/mouse_calls.h"
#include "support/menu_machine.h"
#include "support/mouse_replay.h"

namespace vk::menu {
namespace {

using test::MenuMachine;
using test::Service;

constexpr uint8_t kSolid = 'X';  // every pixel of the glyph set

// Reads up to the first zero byte, so the line must carry its terminator within the array.
std::string Text(const std::array<uint8_t, kHeaderLineBytes + 1>& line) {
  return {reinterpret_cast<const char*>(line.data())};
}

// How many pixels of a text cell hold `colour`.
int CellPixels(const std::vector<uint8_t>& memory, int column, int row, uint8_t colour) {
  int n = 0;
  for (int y = row * 16; y < row * 16 + 16; ++y) {
    // Cell (4, 6) starts at 96 * 640 + 32 = 61,472; a solid glyph scores 8 * 16 = 128.
    n += static_cast<int>(
        std::count(memory.begin() + y * 640 + column * 8, memory.begin() + y * 640 + column * 8 + 8, colour));
  }
  return n;
}

TEST(HeaderLine, CountsThePagesFromOne) {
  EXPECT_EQ(Text(HeaderLine(0)), "   VELKOR #04                page 01/03");
  EXPECT_EQ(Text(HeaderLine(2)), "   VELKOR #04                page 03/03");
}

class MenuPageTest : public testing::Test {
 protected:
  void SetUp() override {
    // A glyph takes 16 bytes, one for each row, so 'X' (88) starts at byte 1,408.
    std::fill_n(m.issue.font.begin() + kSolid * 16, 16, 0xFF);
    m.issue.SetMenuItem(1, 0, "XX", 1, 0);
    m.issue.SetMenuItem(1, 1, "\x01XX", 0, 0);
    m.issue.SetMenuItem(1, 2, "XX", 1, 0);
    m.issue.SetMenuItem(1, 19, "X", 1, 0);
    m.issue.SetMenuItem(1, 20, "X", 2, 0);
    m.StartInMenuMode().menuPage.currentPage = 1;
  }

  void ExpectPageOneDrawn() {
    const auto memory = m.VideoMemory();
    EXPECT_EQ(CellPixels(memory, 4, 6, display::kMenuTitleColour), 128);
    // The leading \x01 of item 1 selects the heading colour, and the solid cell is looked for one
    // column further right.
    EXPECT_EQ(CellPixels(memory, 5, 7, display::kHeadingColour), 128);
    EXPECT_EQ(CellPixels(memory, 4, 8, display::kMenuTitleColour), 128);
    EXPECT_EQ(CellPixels(memory, 4, 25, display::kMenuTitleColour), 128);
    // Twenty items fill a column: item 19 is in row 6 + 19 = 25, item 20 back in row 6, 40 cells
    // to the right.
    EXPECT_EQ(CellPixels(memory, 44, 6, display::kMenuTitleColour), 128);
    EXPECT_EQ(CellPixels(memory, 4, 26, display::kMenuTitleColour), 0);
    // "page 02/03": the 2 at character 35 of the header line.
    const int digitColumn = kHeaderLineColumn + 35;
    EXPECT_GT(CellPixels(memory, digitColumn, kHeaderLineRow, display::kHeaderLineColour), 0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(m.ButtonPixels(i), test::ButtonImage(2 * i)) << "button " << i;
    EXPECT_EQ(memory[300 * 640 + 300], MenuMachine::BackgroundAt(300, 300));
    EXPECT_EQ(m.Dac(), data::kMenuPalette);
  }

  MenuMachine m;
};

TEST_F(MenuPageTest, DrawMenuPageRedrawsTheCurrentPageInViewWithoutAFade) {
  Program& p = m.program();
  // Starts false so that the expectation below shows the draw itself sets it.
  p.pointerFlags.saveUnderInvalid = false;
  p.menuPage.DrawMenuPage();
  ExpectPageOneDrawn();
  EXPECT_TRUE(p.pointerFlags.saveUnderInvalid);
  EXPECT_EQ(m.pc.pausedUs, 0u);
  EXPECT_TRUE(m.pc.CallsOf(Service::VideoBios, 0x1201).empty());
}

TEST_F(MenuPageTest, RebuildMenuScreenBuildsBehindADarkScreenAndFadesIn) {
  Program& p = m.program();
  bool frozenWhileDark = false;
  bool mouseResetWhileDark = false;
  bool dark = false;
  m.pc.beforeCall = [&](const test::InterruptCall& call) {
    if (call.service == Service::VideoBios && call.in.ax == 0x1201 && call.in.bl() == 0x36) dark = true;
    if (call.service == Service::VideoBios && call.in.ax == 0x1200 && call.in.bl() == 0x36) {
      frozenWhileDark = p.pointerFlags.pointerFrozen;
      dark = false;
    }
    if (call.service == Service::MouseDriver && call.in.ax == services::kMouseReset)
      mouseResetWhileDark = dark;
  };
  m.machine.MoveMouse(100, 100);
  p.menuPage.RebuildMenuScreen();
  ExpectPageOneDrawn();
  EXPECT_TRUE(frozenWhileDark);
  EXPECT_TRUE(mouseResetWhileDark);
  EXPECT_FALSE(p.pointerFlags.pointerFrozen);
  // A mouse driver reset restores the default ranges, so the limit has to be set again after it.
  EXPECT_EQ(test::MouseReplay(m.pc).Driver().RangeX().max, 1247);
  EXPECT_GT(m.pc.pausedUs, 0u);
}

}  // namespace
}  // namespace vk::menu

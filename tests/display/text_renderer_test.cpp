/*
 * Draws glyphs, strings and menu titles on a 640x480 screen and compares video memory with what
 * each call should leave. Two known glyphs are put in the font before the program starts, so the
 * expected pixels follow from the tables here. A pixel is one byte at y * 640 + x, and a text cell
 * is 8 by 16 pixels. Memory is reached through 64 KB banks; bank switches are counted from the
 * recorded BIOS calls, so earlier calls are cleared before a count begins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/banks.h"
#include "display/text_renderer.h"
#include "display/video_mode.h"
#include "support/program_machine.h"

namespace vk::display {
namespace {

using test::ProgramMachine;
using test::Service;

constexpr uint8_t kSolid = 'X';    // every pixel set
constexpr uint8_t kPattern = 'P';  // a shape with clear bits
constexpr std::array<uint8_t, 16> kPatternRows = {0x81, 0x42, 0x24, 0x18, 0xF0, 0x0F, 0xAA, 0x55,
                                                  0x01, 0x80, 0xFF, 0x00, 0x3C, 0xC3, 0x99, 0x66};

// The span owns nothing. A temporary string works as the argument because it lives until the end
// of the full expression, which includes the DrawString call; a span kept in a variable would
// dangle.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

class TextTest : public testing::Test {
 protected:
  void SetUp() override {
    // A glyph takes 16 bytes, one per pixel row, at character code * 16: 'X' is 88, so its rows
    // start at byte 1408.
    std::fill_n(m.issue.font.begin() + kSolid * 16, 16, 0xFF);
    std::copy(kPatternRows.begin(), kPatternRows.end(), m.issue.font.begin() + kPattern * 16);
    Program& program = m.Start(1);
    program.videoMode.SetVideoMode(kResolution640x480);
    m.pc.Clear();
  }

  TextRenderer& text() { return m.program().text; }
  // The colour a solid glyph left at the top left pixel of a cell, or none.
  uint8_t CellColour(const std::vector<uint8_t>& memory, int column, int row) {
    // Zero is read as an empty cell, so this suits solid glyphs in a colour other than 0. Column 1
    // of row 7 is byte 7 * 16 * 640 + 8 = 71,688.
    return memory[row * 16 * 640 + column * 8];
  }

  ProgramMachine m;
};

struct GlyphCase {
  int x;
  int y;
  size_t bankSwitches;  // VESA window moves while drawing, from bank 0
};

// Across bank 0/1 at line 102, x 256: glyphs that split by rows, inside one
// row (also inside a run of lit pixels: rows 4 and 10), or end exactly at
// FFFFh.
constexpr GlyphCase kGlyphCases[] = {
    {0, 0, 0},    {256, 96, 1}, {248, 96, 1},  {252, 96, 1},
    {252, 92, 1}, {254, 98, 1}, {632, 464, 1}, {300, 200, 2},
};

TEST_F(TextTest, AGlyphLandsAtItsOwnPixelsAcrossBanks) {
  for (const GlyphCase& c : kGlyphCases) {
    SCOPED_TRACE(testing::Message() << "glyph at " << c.x << "," << c.y);
    const auto before = m.VideoMemory();
    m.program().banks.SelectBank(0);
    m.pc.Clear();
    text().DrawGlyph(kPattern, 0x5B, c.x, c.y);
    EXPECT_EQ(m.pc.CallsOf(Service::VideoBios, 0x4F05).size(), c.bankSwitches);
    auto expected = before;
    for (int r = 0; r < 16; ++r) {
      for (int k = 0; k < 8; ++k) {
        if ((kPatternRows[r] & (0x80 >> k)) != 0) expected[(c.y + r) * 640 + c.x + k] = 0x5B;
      }
    }
    EXPECT_EQ(m.VideoMemory(), expected);
  }
}

TEST_F(TextTest, GlyphAtColumn32Row6SplitsSixRowsAndTenAcrossBanks0And1) {
  text().DrawGlyph(kSolid, 0x4A, 32 * 8, 6 * 16);
  const auto switches = m.pc.CallsOf(Service::VideoBios, 0x4F05);
  ASSERT_EQ(switches.size(), 1u);
  // Bank 1 starts at 64 KB, passed as 10h steps of 4 KB.
  EXPECT_EQ(switches[0].dx, 0x0010);
  const auto memory = m.VideoMemory();
  for (int r = 0; r < 16; ++r) {
    const ScreenAddress at = PixelAddress(256, 96 + r);
    EXPECT_EQ(at.bank, r < 6 ? 0u : 1u) << r;
    for (int k = 0; k < 8; ++k) EXPECT_EQ(memory[(96 + r) * 640 + 256 + k], 0x4A) << r << "," << k;
  }
}

TEST_F(TextTest, ColourZeroIsDrawnAndClearBitsLeaveTheScreen) {
  // A background of 11h makes both errors visible: colour 0 left undrawn would stay 11h, and a
  // clear bit that was painted would turn to 0.
  m.program().banks.FillInBank(0, 0, 0x11, 0x10000);
  text().DrawGlyph(kPattern, 0x00, 0, 0);
  const auto memory = m.VideoMemory();
  for (int r = 0; r < 16; ++r) {
    for (int k = 0; k < 8; ++k) {
      const bool set = (kPatternRows[r] & (0x80 >> k)) != 0;
      EXPECT_EQ(memory[r * 640 + k], set ? 0x00 : 0x11);
    }
  }
}

struct ColourCase {
  const char* name;
  std::vector<std::pair<std::string, uint8_t>> strings;  // text, colour passed
  std::vector<uint8_t> glyphColours;                     // of each X drawn, in order
  uint8_t savedAfter;
};

// 01h stores the current colour and turns to 0Ch; 02h goes back to the stored colour without
// clearing it. Two 01h in a row therefore store 4Ah and then 0Ch, and 02h finds 0Ch.
TEST_F(TextTest, SavedColourLastsAcrossStrings) {
  const std::vector<ColourCase> cases = {
      {"an empty string keeps it", {{"", 0x4A}}, {}, 0x33},
      {"01h saves and 02h restores", {{"X\x01X\x02X", 0x4A}}, {0x4A, 0x0C, 0x4A}, 0x4A},
      {"two 01h save the heading colour", {{"\x01\x01X\x02X", 0x4A}}, {0x0C, 0x0C}, 0x0C},
      {"02h restores an earlier string's colour", {{"\x01X", 0x4A}, {"\x02X", 0x7C}}, {0x0C, 0x4A}, 0x4A},
      {"02h with nothing saved before", {{"\x02X", 0x7C}}, {0x33}, 0x33},
      {"a heading ends with its string", {{"\x01X", 0x4A}, {"X", 0x7C}}, {0x0C, 0x7C}, 0x4A},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The saved colour outlives a string and would outlive a case too. 33h is passed to no string,
    // so a glyph in 33h can have it only from here.
    text().savedColour = 0x33;
    m.program().banks.ClearLinear(0, kVideoMemoryBytes);
    int row = 0;
    for (const auto& [s, colour] : c.strings) text().DrawString(Bytes(s), 0, row++, colour);
    const auto memory = m.VideoMemory();
    std::vector<uint8_t> drawn;
    for (int r = 0; r < row; ++r) {
      for (int column = 0; column < 80 && CellColour(memory, column, r) != 0; ++column) {
        drawn.push_back(CellColour(memory, column, r));
      }
    }
    EXPECT_EQ(drawn, c.glyphColours);
    EXPECT_EQ(text().savedColour, c.savedAfter);
  }
}

TEST_F(TextTest, The81stGlyphWrapsToTheNextRow) {
  text().DrawString(Bytes(std::string(81, 'X')), 0, 6, 0x4A);
  const auto memory = m.VideoMemory();
  EXPECT_EQ(CellColour(memory, 79, 6), 0x4A);
  EXPECT_EQ(CellColour(memory, 0, 7), 0x4A);
  EXPECT_EQ(CellColour(memory, 1, 7), 0x00);
}

TEST_F(TextTest, TabsMoveEightColumnsWithoutWrapping) {
  // A tab adds 8 to the column instead of going to the next multiple of 8: after the X it moves
  // from 1 to 9.
  text().DrawString(Bytes("X\tX"), 0, 2, 0x4A);
  // From column 76 a tab reaches column 84: that glyph lands where linear
  // addressing puts it (one line down, at x 32), and the next one wraps.
  text().DrawString(Bytes("\tXX"), 76, 10, 0x4A);
  const auto memory = m.VideoMemory();
  EXPECT_EQ(CellColour(memory, 0, 2), 0x4A);
  EXPECT_EQ(CellColour(memory, 9, 2), 0x4A);
  EXPECT_EQ(CellColour(memory, 1, 2), 0x00);
  EXPECT_EQ(memory[(10 * 16 + 1) * 640 + 32], 0x4A);
  EXPECT_EQ(memory[(10 * 16) * 640 + 32], 0x00);
  EXPECT_EQ(CellColour(memory, 0, 11), 0x4A);
}

TEST_F(TextTest, TextBeyondTheVideoMemoryIsDropped) {
  const auto before = m.VideoMemory();
  m.program().banks.SelectBank(0);
  m.pc.Clear();
  // Row 60 starts past the 512 KB; 4,000 tabs from row 29 run past it too.
  text().DrawString(Bytes("XXXX"), 0, 60, 0x4A);
  // The X would land at 29 * 16 * 640 + 32,000 * 8 = 552,960, beyond the 524,288 bytes.
  text().DrawString(Bytes(std::string(4000, '\t') + "X"), 0, 29, 0x4A);
  text().DrawGlyph(kSolid, 0x4A, 0, 100000);
  EXPECT_TRUE(m.pc.calls.empty());
  EXPECT_EQ(m.VideoMemory(), before);
}

TEST_F(TextTest, AnInlinePictureEscapeHandsOverItsLetterAndTakesNoColumn) {
  std::vector<std::pair<uint8_t, uint16_t>> pictures;
  text().SetInlinePictureHook([&](uint8_t letter, uint16_t base) { pictures.emplace_back(letter, base); });
  text().DrawString(Bytes("X\xE1HX"), 0, 3, 0x4A, 7);
  text().DrawString(Bytes("X\xE1"), 0, 4, 0x4A, 7);
  // The explicit length 4 keeps the zero byte in the string. With a zero in place of the letter no
  // picture is reported, and the X behind it is not drawn.
  text().DrawString(Bytes(std::string("X\xE1\0X", 4)), 0, 5, 0x4A, 7);
  EXPECT_EQ(pictures, (std::vector<std::pair<uint8_t, uint16_t>>{{'H', 7}}));
  const auto memory = m.VideoMemory();
  EXPECT_EQ(CellColour(memory, 1, 3), 0x4A);
  EXPECT_EQ(CellColour(memory, 2, 3), 0x00);
  EXPECT_EQ(CellColour(memory, 1, 5), 0x00);
}

TEST(MenuTitles, DrawTwoColumnsOfTwentyWithHeadingsAndBaseZero) {
  ProgramMachine m;
  std::fill_n(m.issue.font.begin() + kSolid * 16, 16, 0xFF);
  m.issue.SetMenuItem(1, 0, "X", 1, 0);
  m.issue.SetMenuItem(1, 19, "XX", 1, 0);
  // The literal is split because A is a hex digit and would otherwise join the escape before it.
  m.issue.SetMenuItem(1, 20,
                      "\x01X\xE1"
                      "AX",
                      0, 0);
  m.issue.SetMenuItem(0, 5, "X", 1, 0);  // another page
  Program& program = m.Start(3);
  program.videoMode.SetVideoMode(kResolution640x480);
  std::vector<std::pair<uint8_t, uint16_t>> pictures;
  program.text.SetInlinePictureHook(
      [&](uint8_t letter, uint16_t base) { pictures.emplace_back(letter, base); });
  // Items 0 to 19 go down column 4 from row 6, which puts item 19 at row 25; item 20 starts again
  // at row 6 in column 44. Item 5 of the other page would show at row 11.
  program.text.DrawMenuTitles(1);
  const auto memory = m.VideoMemory();
  auto cell = [&](int column, int row) { return memory[row * 16 * 640 + column * 8]; };
  EXPECT_EQ(cell(4, 6), kMenuTitleColour);
  EXPECT_EQ(cell(4, 25), kMenuTitleColour);
  EXPECT_EQ(cell(5, 25), kMenuTitleColour);
  EXPECT_EQ(cell(44, 6), kHeadingColour);
  EXPECT_EQ(cell(45, 6), kHeadingColour);
  EXPECT_EQ(cell(4, 11), 0x00);
  EXPECT_EQ(pictures, (std::vector<std::pair<uint8_t, uint16_t>>{{'A', 0}}));
}

}  // namespace
}  // namespace vk::display

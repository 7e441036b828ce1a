// The text screen: teletype movement and scrolling, the UTF-8 view, and the
// frame drawn with the text-mode font.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/card/frame_renderer.h"
#include "platform/card/text_font.h"
#include "support/card_pc.h"

namespace vk {
namespace {

class TextScreenTest : public ::testing::Test {
 protected:
  // Sets mode 03h first, so each test begins with a text screen, row 0, column 0.
  TextScreenTest() { Bios(0x0003); }

  // CX and DX default to zero, and the answer is dropped because the tests read the card instead.
  // Function 02h takes the row in DH and the column in DL.
  void Bios(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
    platform::Registers r;
    r.ax = ax;
    r.cx = cx;
    r.dx = dx;
    pc.VideoBios(r);
  }
  // Through the BIOS teletype, as DOS prints.
  void Print(const std::string& text) {
    // The inner cast stops a signed char from spreading its top bit into AH: C4h would become
    // FFC4h and no longer be the teletype call 0Eh.
    for (const char c : text) Bios(static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(c)));
  }
  // Positions in the returned line are bytes, so they match screen columns only while the
  // characters before them are ASCII.
  std::string Line(int row) const {
    std::istringstream screen(Text().Utf8());
    std::string line;
    for (int i = 0; i <= row; ++i) std::getline(screen, line);
    return line;
  }
  const platform::TextScreen& Text() const { return pc.Card().Text(); }

  test::CardPc pc;
};

TEST_F(TextScreenTest, LineFeedKeepsTheColumnAndCarriageReturnGoesHome) {
  Bios(0x0200, 0, 0x0128);  // row 1, column 40
  // Eleven characters take the cursor from column 40 to 51; the line feed then changes only the
  // row, 1 to 2.
  Print("DETECTED : \n");
  EXPECT_EQ(Text().CursorRow(), 2);
  EXPECT_EQ(Text().CursorColumn(), 51);
  // VESA lands at columns 51 to 54 of row 2. The backspace after the carriage return has nowhere
  // to go and stays at column 0.
  Print("VESA\r\b");
  EXPECT_EQ(Text().CursorColumn(), 0);
  Print("ab\bc");
  EXPECT_EQ(Line(2).substr(0, 2), "ac");
  EXPECT_EQ(Line(2).substr(51, 4), "VESA");
}

TEST_F(TextScreenTest, WritingPastTheLastCellScrollsUp) {
  Print("top line");
  Bios(0x0200, 0, 0x1800);  // row 24
  // The 80 x's fill row 24 exactly and "next" needs a fresh row, so the screen moves up once and
  // the x's end in row 23.
  Print(std::string(80, 'x') + "next");
  EXPECT_EQ(Line(0), std::string(80, ' '));
  EXPECT_EQ(Line(23), std::string(80, 'x'));
  EXPECT_EQ(Line(24).substr(0, 5), "next ");
  EXPECT_EQ(Text().CursorRow(), 24);
}

TEST_F(TextScreenTest, ScreenReadsAsCodePage437AndAttributesStayInMemory) {
  std::string line = std::string(10, ' ') + "TSENG       \x10";
  Print(line);
  pc.Poke(platform::kTextScreenSegment, 1, 0x70);
  EXPECT_EQ(Line(0).substr(10, 15), "TSENG       ►");  // 13 cells, the marker is three bytes
  EXPECT_EQ(Text().Attribute(0, 0), 0x70);
  // Each cell is a character byte followed by its attribute, so column 10 is at offset 20.
  EXPECT_EQ(pc.Peek(platform::kTextScreenSegment, 20), 'T');
  const std::string screen = Text().Utf8();
  EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25);
}

TEST_F(TextScreenTest, FrameDrawsGlyphsInTheirColoursAndTheCursorLines) {
  pc.Poke(platform::kTextScreenSegment, 0, 'A');
  pc.Poke(platform::kTextScreenSegment, 1, 0x1E);  // yellow on blue
  Bios(0x0200, 0, 0x0001);                         // cursor on the next cell, in its plain attribute
  platform::Frame frame;
  platform::RenderFrame(pc.Card(), frame);
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 400);
  for (int line = 0; line < 16; ++line) {
    // A glyph is 16 bytes, one a pixel row, with bit 7 leftmost. Attribute 1Eh gives colour 0Eh to
    // set bits and 01h to clear ones.
    const uint8_t bits = platform::kTextModeFont['A' * 16 + line];
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(frame.pixels[line * 640 + x], (bits & (0x80 >> x)) ? 0x0E : 0x01) << line << "," << x;
    }
  }
  EXPECT_EQ(frame.pixels[13 * 640 + 8], 0x07);  // the default cursor, lines 13-14
  EXPECT_EQ(frame.pixels[12 * 640 + 8], 0x00);

  Bios(0x0100, 0x0800);  // start 8, end 0: hidden
  // Drawn into the same frame, so the cursor pixels of the first drawing must be overwritten.
  platform::RenderFrame(pc.Card(), frame);
  EXPECT_EQ(frame.pixels[13 * 640 + 8], 0x00);
}

}  // namespace
}  // namespace vk

/*
 * Draws inline pictures through a ReaderMachine and compares bytes of its video memory with the
 * place and colours expected. Some tests open an article and let the viewer reach the escape; the
 * others set the viewer's lineLength and lineRow by hand and call DrawInlinePicture directly,
 * since the picture's place comes from those two fields. Pictures go into the issue before
 * StartInMenuMode, and their order there gives the record numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/bank_switch.h"
#include "display/banks.h"
#include "reader_machine.h"

namespace vk::reader {
namespace {

using test::InlinePicture;
using test::Lines;
using test::ReaderMachine;

// The memory is one run of 640 bytes a line, so (24, 96) is byte 61,464. Nothing holds x below
// 640: a larger x reads from the line below.
uint8_t At(const std::vector<uint8_t>& memory, int x, int y) {
  return memory[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
}

// A picture of one colour: every pixel `colour`.
std::vector<uint8_t> Solid(uint16_t width, uint16_t height, uint8_t colour) {
  return InlinePicture(width, height, std::vector<uint8_t>(size_t{width} * height, colour));
}

TEST(DrawInlinePicture, StandsThreeColumnsBehindItsWholeLineOnItsRow) {
  struct Case {
    std::string line;
    int x;
  };
  // The column counts every byte of the line, the two of the escape and the text behind it
  // included: 4 + 2 + 31 = 37, plus 3 makes 40, times 8 gives x 320. The literals are split
  // because \xE1A would be read as one hex escape.
  const Case cases[] = {
      {"\xE1"
       "A",
       40},
      {"abcd\xE1"
       "A" +
           std::string(31, ' '),
       320},
      {std::string(50, ' ') + "\xE1"
                              "A",
       440},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    ReaderMachine m;
    m.issue.AddInlinePicture(m.issue.AddPiece(Solid(4, 3, 20)), 0);
    const uint32_t article = m.AddArticle(Lines(2) + c.line + "\r\n");
    m.StartInMenuMode();
    m.OpenArticle(article);
    const auto memory = m.VideoMemory();
    // Text starts on row 6, so two lines further down the case stands on row 8.
    const int y = 8 * 16;
    EXPECT_EQ(At(memory, c.x, y), 20);
    EXPECT_EQ(At(memory, c.x + 3, y + 2), 20);
    EXPECT_NE(At(memory, c.x - 1, y), 20);
    EXPECT_NE(At(memory, c.x + 4, y), 20);
    EXPECT_NE(At(memory, c.x, y + 3), 20);
  }
}

TEST(DrawInlinePicture, FindsItsRecordFromTheBaseAndTheLetter) {
  ReaderMachine m;
  for (uint8_t record = 0; record < 8; ++record) {
    m.issue.AddInlinePicture(m.issue.AddPiece(Solid(1, 1, static_cast<uint8_t>(30 + record))), 0);
  }
  Program& program = m.StartInMenuMode();
  struct Case {
    uint16_t base;
    uint8_t letter;
    int colour;
  };
  for (const Case c : {Case{0, 'H', 37}, Case{2, 'C', 34}, Case{5, 'A', 35}, Case{7, 'A', 37}}) {
    program.textViewer.lineLength = 0;
    program.textViewer.lineRow = 6;
    program.inlinePictures.DrawInlinePicture(c.letter, c.base);
    EXPECT_EQ(At(m.VideoMemory(), 24, 96), c.colour) << c.base << " " << c.letter;
  }
}

TEST(DrawInlinePicture, ShowsThePageThroughItsZerosAndUnderTheTextBehindIt) {
  ReaderMachine m;
  // Columns alternate picture colour and 0, on both rows.
  std::vector<uint8_t> pixels;
  for (int r = 0; r < 20; ++r) {
    for (int k = 0; k < 40; ++k) pixels.push_back(k % 2 == 0 ? 50 : 0);
  }
  m.issue.AddInlinePicture(m.issue.AddPiece(InlinePicture(40, 20, pixels)), 0);
  // Four bytes put the picture at x 56 of row 6, into row 7; the glyph
  // behind the escape (a tab on, at x 64) and those of the line below stand
  // on it.
  const uint32_t article = m.AddArticle(
      "\xE1"
      "A\t\xFE\r\n"
      "       \xFE\xFE\r\n");
  m.StartInMenuMode();
  m.OpenArticle(article);
  const auto memory = m.VideoMemory();
  for (int y = 96; y < 116; ++y) {
    for (int x = 56; x < 96; ++x) {
      const int column = x / 8;
      const bool cell = (y == 96 && column == 8) || (y == 112 && (column == 7 || column == 8));
      // Glyph 0xFE lights the first seven pixels of its cell's top row; the eighth must show the
      // picture or the page beneath.
      const bool glyph = cell && (0xFE & (0x80 >> (x % 8))) != 0;
      const uint8_t expected = glyph ? 0x7C : ((x - 56) % 2 == 0 ? 50 : ReaderMachine::BackgroundAt(x, y));
      ASSERT_EQ(At(memory, x, y), expected) << x << "," << y;
    }
  }
}

TEST(DrawInlinePicture, PutsEveryPixelAtItsOwnAddressAcrossBanksAndTheRightEdge) {
  ReaderMachine m;
  std::vector<uint8_t> pixels;
  // Every third pixel is 0 and must leave the page as it was; the others run from 100 to 196, so
  // none of them is 0 by accident.
  for (int i = 0; i < 303 * 12; ++i) pixels.push_back(static_cast<uint8_t>(i % 3 == 0 ? 0 : 100 + i % 97));
  m.issue.AddInlinePicture(m.issue.AddPiece(InlinePicture(303, 12, pixels)), 0);
  Program& program = m.StartInMenuMode();
  // Line 102 changes bank at x 256; x 392 runs 55 pixels past the edge.
  for (const int length : {2, 46}) {
    SCOPED_TRACE(length);
    program.backgroundStore.RedrawBackground();
    const auto before = m.VideoMemory();
    program.textViewer.lineLength = static_cast<uint16_t>(length);
    program.textViewer.lineRow = 6;
    program.inlinePictures.DrawInlinePicture('A', 0);
    EXPECT_EQ(program.banks.CurrentBank(), display::kNoBankCached);
    auto expected = before;
    for (size_t i = 0; i < pixels.size(); ++i) {
      // The address is not cut at column 640, so pixels past the edge are expected at the start of
      // the next line.
      const size_t linear = (96 + i / 303) * 640 + 8 * (length + 3) + i % 303;
      if (pixels[i] != 0) expected[linear] = pixels[i];
    }
    EXPECT_EQ(m.VideoMemory(), expected);
  }
}

TEST(DrawInlinePicture, SelectsItsFirstBankAfreshWhateverTheCacheHeld) {
  ReaderMachine m;
  m.issue.AddInlinePicture(m.issue.AddPiece(Solid(2, 1, 60)), 0);
  Program& program = m.StartInMenuMode();
  // The cache now says bank 1 while the chip shows bank 0. A drawing that trusted the cache would
  // put byte 122,904 at offset 57,368 of bank 0.
  program.banks.SelectBank(1);
  display::SwitchBank(m.machine, program.banks.ChipsetId(), 0);  // behind the cache's back
  program.textViewer.lineLength = 0;
  program.textViewer.lineRow = 12;  // line 192: bank 1
  program.inlinePictures.DrawInlinePicture('A', 0);
  EXPECT_EQ(At(m.VideoMemory(), 24, 192), 60);
}

TEST(DrawInlinePicture, SkipsWhatItCannotDrawWhole) {
  ReaderMachine m;
  const auto table = [&](std::vector<uint8_t> piece) {
    return m.issue.AddInlinePicture(m.issue.AddPiece(piece), 0);
  };
  table(Solid(4, 4, 70));
  auto shortPiece = Solid(10, 10, 70);
  shortPiece.resize(shortPiece.size() - 1);
  table(shortPiece);                                                 // B: one pixel short
  // 300 * 300 is 90,000, which cut to 16 bits would be 24,464 and seem to fit the 64,000 pixels
  // given.
  table(InlinePicture(300, 300, std::vector<uint8_t>(64'000, 70)));  // C: w x h past 65,535
  table(InlinePicture(0, 30, {}));                                   // D: nothing to draw
  table({7});                                                        // E: no head
  Program& program = m.StartInMenuMode();
  const auto before = m.VideoMemory();
  for (const uint8_t letter : std::vector<uint8_t>{'B', 'C', 'D', 'E', 'F', 'Z', 'A' - 1}) {
    SCOPED_TRACE(letter);
    program.textViewer.lineLength = 0;
    program.textViewer.lineRow = 6;
    program.inlinePictures.DrawInlinePicture(letter, 0);
    EXPECT_EQ(m.VideoMemory(), before);
  }
  // Beyond the table no piece is read at all.
  m.pc.Clear();
  // Five records are numbered 0 to 4, so 5 is the first one past the table. AX 3D00 is the DOS
  // call that opens a file for reading.
  program.inlinePictures.DrawInlinePicture('A', 5);
  EXPECT_TRUE(m.pc.CallsOf(test::Service::Dos, 0x3D00).empty());
}

TEST(DrawInlinePicture, DropsRowsPastTheVideoMemory) {
  ReaderMachine m;
  m.issue.AddInlinePicture(m.issue.AddPiece(Solid(1, 500, 80)), 0);
  Program& program = m.StartInMenuMode();
  program.textViewer.lineLength = 0;
  program.textViewer.lineRow = 25;  // lines 400 to 899; the memory ends inside line 819
  program.inlinePictures.DrawInlinePicture('A', 0);
  const auto memory = m.VideoMemory();
  EXPECT_EQ(memory.size(), display::kVideoMemoryBytes);
  EXPECT_EQ(At(memory, 24, 400), 80);
  EXPECT_EQ(At(memory, 24, 818), 80);
}

}  // namespace
}  // namespace vk::reader

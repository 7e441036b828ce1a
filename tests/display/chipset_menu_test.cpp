/*
 * Checks the card menu's logic without a screen: the list text, the movement between rows, and
 * what Enter or Esc yields. The functions keep no state between calls; the open submenu and the
 * row are passed in each time. A row number therefore has a meaning only together with its
 * submenu, as row 2 shows, which is a card in the main list and BACK in the others.
 */
#include "display/chipset_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vk::display {
namespace {

// Splits at the pair LF CR, in that order. The text after the last separator becomes a line of its
// own, so n separators give n + 1 lines and an empty text gives one empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\n\r", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

TEST(ChipsetMenu, ListTextHasItsExactLines) {
  const std::vector<std::string> main = Lines(MenuListText(Submenu::kNone));
  ASSERT_EQ(main.size(), 25u);
  // Names are padded to one width: 10 spaces and 13 more columns, the last of which holds the 0x10
  // arrow on rows that open a submenu.
  for (const std::string& line : main) EXPECT_EQ(line.size(), 23u) << line;
  EXPECT_EQ(main[0], "          VESA         ");
  EXPECT_EQ(main[3], "          TSENG       \x10");
  EXPECT_EQ(main[6], "          GENOA       \x10");
  EXPECT_EQ(main[9], "          AHEAD       \x10");
  EXPECT_EQ(main[20], "          AVGA-2,AVGA-3");
  EXPECT_EQ(main[24], "          COMPAQ       ");
  EXPECT_EQ(MenuListText(Submenu::kNone).back(), ' ');  // no separator after the last line

  EXPECT_EQ(MenuListText(Submenu::kTseng),
            "          TSENG ET-3000\n\r          TSENG ET-4000\n\r          BACK        \x10");
  EXPECT_EQ(MenuListText(Submenu::kGenoa),
            "          GENOA 5x00   \n\r          GENOA 7900   \n\r          BACK        \x10");
  EXPECT_EQ(MenuListText(Submenu::kAhead),
            "          AHEAD A      \n\r          AHEAD B      \n\r          BACK        \x10");
}

TEST(ChipsetMenu, UpAndDownStopAtTheEnds) {
  constexpr uint8_t kUp = 0x48;
  constexpr uint8_t kDown = 0x50;
  struct Case {
    int row;
    int lastRow;
    uint8_t scanCode;
    int expected;
  };
  // The limit comes from lastRow, not from the main list: Down on row 2 stays there when 2 is the
  // last row. Scan codes other than Up and Down leave the row as it is.
  const Case cases[] = {
      {0, 24, kUp, 0},  {5, 24, kUp, 4},  {24, 24, kDown, 24}, {23, 24, kDown, 24},
      {2, 2, kDown, 2}, {0, 2, kDown, 1}, {7, 24, 0x1E, 7},    {7, 24, 0x4B, 7},
  };
  for (const Case& c : cases) EXPECT_EQ(MoveMenuRow(c.row, c.lastRow, c.scanCode), c.expected) << c.row;
  EXPECT_EQ(LastMenuRow(Submenu::kNone), 24);
  EXPECT_EQ(LastMenuRow(Submenu::kGenoa), 2);
}

TEST(ChipsetMenu, RowsGiveTheirChipsets) {
  // The zeros at rows 3, 6 and 9 are fillers that the loop does not compare, while the zero at row
  // 1 is a real id. Ids 6, 7 and 11 are missing because they are reached through submenus.
  const uint8_t mainIds[25] = {1,  0,  2,  0,  3,  3,  0,  4,  5,  0,  8,  9, 10,
                               12, 13, 14, 15, 16, 16, 17, 17, 18, 19, 20, 21};
  for (int row = 0; row < 25; ++row) {
    const MenuChoice choice = ChooseMenuRow(Submenu::kNone, row);
    if (row == 3 || row == 6 || row == 9) {
      EXPECT_EQ(choice.kind, MenuChoice::Kind::kOpenSubmenu) << row;
    } else {
      EXPECT_EQ(choice.kind, MenuChoice::Kind::kChipset) << row;
      EXPECT_EQ(choice.chipsetId, mainIds[row]) << row;
    }
  }
  EXPECT_EQ(ChooseMenuRow(Submenu::kNone, 3).submenu, Submenu::kTseng);
  EXPECT_EQ(ChooseMenuRow(Submenu::kNone, 6).submenu, Submenu::kGenoa);
  EXPECT_EQ(ChooseMenuRow(Submenu::kNone, 9).submenu, Submenu::kAhead);

  struct Case {
    Submenu open;
    uint8_t row0;
    uint8_t row1;
  };
  // The TSENG and GENOA lists yield the same two ids, so an id alone does not tell which list it
  // came from.
  for (const Case& c :
       {Case{Submenu::kTseng, 11, 3}, Case{Submenu::kGenoa, 11, 3}, Case{Submenu::kAhead, 6, 7}}) {
    EXPECT_EQ(ChooseMenuRow(c.open, 0).chipsetId, c.row0);
    EXPECT_EQ(ChooseMenuRow(c.open, 1).chipsetId, c.row1);
    // Row 2 is TRIDENT in the main list but BACK here.
    EXPECT_EQ(ChooseMenuRow(c.open, 2).kind, MenuChoice::Kind::kBack);
  }
}

TEST(ChipsetMenu, EscapeGivesVesaButParadiseFromGenoa) {
  EXPECT_EQ(ChipsetIdOnEscape(Submenu::kNone), 1);
  EXPECT_EQ(ChipsetIdOnEscape(Submenu::kTseng), 1);
  EXPECT_EQ(ChipsetIdOnEscape(Submenu::kAhead), 1);
  EXPECT_EQ(ChipsetIdOnEscape(Submenu::kGenoa), 0);
}

}  // namespace
}  // namespace vk::display

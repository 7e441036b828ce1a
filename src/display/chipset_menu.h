#pragma once
// The first-run list of SVGA cards: its text as printed, and what a key or a
// chosen row does in it. The screen side is in chipset_setup.

#include <cstdint>
#include <string>

namespace vk::display {

enum class Submenu : uint8_t { kNone, kTseng, kGenoa, kAhead };

// The list printed from row 0: a line per row, 10 spaces and a 13-character
// name field (13th character 10h on the rows that lead to another list),
// lines separated by 0Ah 0Dh and the last line without one.
std::string MenuListText(Submenu open);
int LastMenuRow(Submenu open);  // 24 in the main list, 2 in a submenu

// The row a key leads to: Up and Down move by one and stop at the ends;
// the other keys leave the row.
int MoveMenuRow(int row, int lastRow, uint8_t scanCode);

struct MenuChoice {
  enum class Kind : uint8_t { kChipset, kOpenSubmenu, kBack };
  Kind kind = Kind::kChipset;
  uint8_t chipsetId = 0;             // for kChipset
  Submenu submenu = Submenu::kNone;  // for kOpenSubmenu
};

MenuChoice ChooseMenuRow(Submenu open, int row);
// Esc leaves the menu without a choice: VESA, but PARADISE in the GENOA list.
uint8_t ChipsetIdOnEscape(Submenu open);

}  // namespace vk::display

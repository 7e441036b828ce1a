/*
 * Holds the card lists as fixed tables and answers questions about them: the text to print, the
 * last row, where a key leads and what a row means. Text and choice come from the same rows, so
 * the line printed at a position and the choice made there cannot drift apart. Nothing is
 * remembered between calls; the caller keeps the open list and the current row and passes them in.
 */
#include "display/chipset_menu.h"

#include <array>
#include <span>
#include <string_view>

namespace vk::display {

namespace {

constexpr uint8_t kScanUp = 0x48;
constexpr uint8_t kScanDown = 0x50;

constexpr size_t kIndent = 10;
constexpr size_t kNameField = 13;
constexpr char kMarker = '\x10';  // a right-pointing triangle in the text font

struct MenuRow {
  std::string_view name;
  MenuChoice choice;
};

// The id picks the bank switching method, so cards that work alike share one: DEFINICON and ORCHID
// both give 3.
constexpr MenuChoice Chip(uint8_t chipsetId) {
  return {MenuChoice::Kind::kChipset, chipsetId, Submenu::kNone};
}
constexpr MenuChoice Opens(Submenu submenu) {
  return {MenuChoice::Kind::kOpenSubmenu, 0, submenu};
}
constexpr MenuChoice kBack{MenuChoice::Kind::kBack, 0, Submenu::kNone};

// The 25 rows fill a 25-line text screen exactly; another row would scroll the first one off.
constexpr std::array<MenuRow, 25> kMainList = {{
    {"VESA", Chip(1)},
    {"PARADISE", Chip(0)},
    {"TRIDENT", Chip(2)},
    {"TSENG", Opens(Submenu::kTseng)},
    {"DEFINICON", Chip(3)},
    {"ORCHID", Chip(3)},
    {"GENOA", Opens(Submenu::kGenoa)},
    {"VIDEO 7", Chip(4)},
    {"ATI WONDER", Chip(5)},
    {"AHEAD", Opens(Submenu::kAhead)},
    {"DIAMOND", Chip(8)},
    {"STB", Chip(9)},
    {"NCR", Chip(10)},
    {"EVEREX", Chip(12)},
    {"OAK", Chip(13)},
    {"CHIPS & TECH", Chip(14)},
    {"REALTEK", Chip(15)},
    {"S3", Chip(16)},
    {"STEALTH VRAM", Chip(16)},
    {"CIRRUS LOGIC", Chip(17)},
    {"AVGA-2,AVGA-3", Chip(17)},
    {"MX-68010", Chip(18)},
    {"PRIMUS", Chip(19)},
    {"AVANCE", Chip(20)},
    {"COMPAQ", Chip(21)},
}};
constexpr std::array<MenuRow, 3> kTsengList = {
    {{"TSENG ET-3000", Chip(11)}, {"TSENG ET-4000", Chip(3)}, {"BACK", kBack}}};
constexpr std::array<MenuRow, 3> kGenoaList = {
    {{"GENOA 5x00", Chip(11)}, {"GENOA 7900", Chip(3)}, {"BACK", kBack}}};
constexpr std::array<MenuRow, 3> kAheadList = {{{"AHEAD A", Chip(6)}, {"AHEAD B", Chip(7)}, {"BACK", kBack}}};

// The spans point at constants that live as long as the program, so they may be kept.
std::span<const MenuRow> Rows(Submenu open) {
  switch (open) {
    case Submenu::kTseng:
      return kTsengList;
    case Submenu::kGenoa:
      return kGenoaList;
    case Submenu::kAhead:
      return kAheadList;
    case Submenu::kNone:
      break;
  }
  return kMainList;
}

}  // namespace

std::string MenuListText(Submenu open) {
  std::string text;
  const std::span<const MenuRow> rows = Rows(open);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) text += "\n\r";
    std::string field(rows[i].name);
    // Pads a short name and would cut a longer one; "AVGA-2,AVGA-3" fits exactly with its 13
    // characters.
    field.resize(kNameField, ' ');
    // The marker overwrites the 13th character, so a name that leads to another list may have 12
    // at most.
    if (rows[i].choice.kind != MenuChoice::Kind::kChipset) field.back() = kMarker;
    text.append(kIndent, ' ');
    text += field;
  }
  return text;
}

int LastMenuRow(Submenu open) {
  return static_cast<int>(Rows(open).size()) - 1;
}

int MoveMenuRow(int row, int lastRow, uint8_t scanCode) {
  if (scanCode == kScanUp && row > 0) return row - 1;
  if (scanCode == kScanDown && row < lastRow) return row + 1;
  return row;
}

// The row is not checked: it must lie between 0 and LastMenuRow of the same list. Starting at 0
// and moving only through MoveMenuRow keeps it there.
MenuChoice ChooseMenuRow(Submenu open, int row) {
  return Rows(open)[static_cast<size_t>(row)].choice;
}

// Needs the open list because the answer depends on it; the highlighted row plays no part.
uint8_t ChipsetIdOnEscape(Submenu open) {
  constexpr uint8_t kParadiseChipset = 0;
  constexpr uint8_t kVesaChipset = 1;
  return open == Submenu::kGenoa ? kParadiseChipset : kVesaChipset;
}

}  // namespace vk::display

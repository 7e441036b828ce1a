/*
 * Runs the first-run card selection on the text screen and returns the id chosen. It sets text
 * mode, probes the card, prints the findings beside the list and then loops over keys until a card
 * is picked or Esc is pressed. Text goes through BIOS or DOS services, while the highlight is
 * written straight into text memory. The findings are for reading only: they neither preselect a
 * row nor change the result.
 */
#include "display/chipset_setup.h"

#include <string>

#include "display/chipset_detect.h"
#include "display/chipset_menu.h"
#include "services/bios_calls.h"
#include "services/dos_calls.h"

namespace vk::display {

namespace {

constexpr uint16_t kHiddenCursor = 0x0800;  // start line 8 below end line 0
constexpr uint16_t kNormalCursor = 0x0B0C;

constexpr uint8_t kScanEnter = 0x1C;
constexpr uint8_t kScanEsc = 0x01;

constexpr int kTextColumns = 80;
constexpr int kHighlightColumns = 30;
constexpr uint8_t kHighlightAttribute = 0x70;  // black on grey
constexpr uint8_t kPlainAttribute = 0x07;

constexpr uint8_t kDetectedRow = 1;
constexpr uint8_t kDetectedColumn = 40;
constexpr uint8_t kNameColumn = 51;

void ShowDetection(platform::Pc& pc, const Detection& detection) {
  services::SetCursorPosition(pc, kDetectedRow, kDetectedColumn);
  // The line feed alone takes the cursor down to below the colon's column.
  services::PrintString(pc, "DETECTED : \n");
  // The heading is 11 characters long from column 40, so this lands in row 2 at column 51, and the
  // chip's name goes below it in row 3.
  if (detection.vesaFlag == 1) services::PrintString(pc, "VESA");
  services::SetCursorPosition(pc, kDetectedRow + 2, kNameColumn);
  services::PrintString(pc, DetectedChipName(detection.detectedChip));
}

// The list takes columns 10-22 and the findings start at column 40, so the two can be printed in
// either order.
void ShowList(platform::Pc& pc, Submenu open) {
  services::SetCursorPosition(pc, 0, 0);
  services::PrintString(pc, MenuListText(open));
}

void PaintRow(platform::Pc& pc, int row, uint8_t attribute) {
  for (int column = 0; column < kHighlightColumns; ++column) {
    // A cell is a character byte followed by its attribute, so only odd offsets are written and
    // the text stays: row 2 starts at cell 160, offset 321.
    const int cell = row * kTextColumns + column;
    pc.Poke(platform::kTextScreenSegment, static_cast<uint16_t>(cell * 2 + 1), attribute);
  }
}

// The menu proper: returns the ChipsetId of the row chosen, or of Esc.
uint8_t RunMenu(platform::Pc& pc, const Detection& detection) {
  Submenu open = Submenu::kNone;
  for (;;) {
    // Repeated for each list, because the mode set that clears the screen also brings the cursor
    // back.
    services::SetCursorShape(pc, kHiddenCursor);
    int row = 0;
    PaintRow(pc, row, kHighlightAttribute);
    for (;;) {
      // The scan code is in the high byte. Arrow keys have no ASCII character, so the low byte
      // could not tell them apart.
      const auto scanCode = static_cast<uint8_t>(services::WaitForKey(pc) >> 8);
      if (scanCode == kScanEsc) return ChipsetIdOnEscape(open);
      if (scanCode == kScanEnter) break;
      const int next = MoveMenuRow(row, LastMenuRow(open), scanCode);
      // At either end the row stays the same and nothing is repainted.
      if (next != row) {
        PaintRow(pc, row, kPlainAttribute);
        row = next;
        PaintRow(pc, row, kHighlightAttribute);
      }
    }
    const MenuChoice choice = ChooseMenuRow(open, row);
    switch (choice.kind) {
      case MenuChoice::Kind::kChipset:
        return choice.chipsetId;
      case MenuChoice::Kind::kOpenSubmenu:
        open = choice.submenu;
        // Setting the mode wipes the old list along with its highlight; the loop then starts again
        // at row 0.
        services::SetTextMode(pc);
        ShowList(pc, open);
        break;
      case MenuChoice::Kind::kBack:
        open = Submenu::kNone;
        services::SetTextMode(pc);
        ShowList(pc, open);
        // The mode set erased the findings too, so returning to the main list prints them again
        // from the saved result without a new probe.
        ShowDetection(pc, detection);
        break;
    }
  }
}

}  // namespace

uint8_t ChipsetSetup(platform::Pc& pc) {
  services::SetTextMode(pc);
  services::SetCursorShape(pc, kHiddenCursor);
  const Detection detection = DetectChipset(pc);
  ShowDetection(pc, detection);
  ShowList(pc, Submenu::kNone);
  const uint8_t chipsetId = RunMenu(pc, detection);
  // Reached after Enter and Esc alike, since both end in a return from RunMenu.
  services::SetCursorShape(pc, kNormalCursor);
  return chipsetId;
}

}  // namespace vk::display

/*
 * Draws the menu page, either in place or as part of a full rebuild of the screen. Both ways share
 * DrawPageContent and differ in how the palette arrives: DrawMenuPage loads it at once, while
 * RebuildMenuScreen leaves it to the fade.
 */
#include "menu/menu_page.h"

#include <string_view>

namespace vk::menu {

namespace {

constexpr std::string_view kHeaderLineText = "   VELKOR #04                page 01/03";
constexpr size_t kPageDigits = 34;
static_assert(kHeaderLineText.size() == kHeaderLineBytes);

}  // namespace

std::array<uint8_t, kHeaderLineBytes + 1> HeaderLine(uint16_t page) {
  // One byte longer than the text, so the line ends in a zero.
  std::array<uint8_t, kHeaderLineBytes + 1> line{};
  for (size_t i = 0; i < kHeaderLineBytes; ++i) line[i] = static_cast<uint8_t>(kHeaderLineText[i]);
  const unsigned number = page + 1u;
  // Page 2 is number 3 and gives the digits 0 and 3.
  line[kPageDigits] = static_cast<uint8_t>('0' + number / 10 % 10);
  line[kPageDigits + 1] = static_cast<uint8_t>('0' + number % 10);
  return line;
}

void MenuPage::DrawMenuPage() {
  DrawPageContent();
  palettes_.UseMenuPalette();
  palettes_.SetDacPalette(palettes_.workingPalette);
}

void MenuPage::RebuildMenuScreen() {
  PointerFlags& flags = flags_;
  flags.pointerFrozen = true;
  palettes_.ReadDacPalette();
  fades_.FadeOut();
  videoMode_.SetVideoMode(display::kResolution640x480);
  // The new mode is blanked before drawing, so the page does not appear piece by piece.
  videoMode_.ScreenOff();
  input_.InitMouse();
  DrawPageContent();
  palettes_.UseMenuPalette();
  videoMode_.ScreenOn();
  fades_.FadeIn();
  flags.pointerFrozen = false;
}

void MenuPage::DrawPageContent() {
  // The redraw replaces the pixels under the pointer, so what was saved from there no longer fits.
  flags_.saveUnderInvalid = true;
  background_.RedrawBackground();
  const auto header = HeaderLine(currentPage);
  text_.DrawString(header, kHeaderLineColumn, kHeaderLineRow, display::kHeaderLineColour);
  text_.DrawMenuTitles(currentPage);
  buttons_.DrawAllButtons();
}

}  // namespace vk::menu

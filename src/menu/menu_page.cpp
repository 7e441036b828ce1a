#include "menu/menu_page.h"

#include <string_view>

#include "main/program.h"

namespace vk::menu {

namespace {

constexpr std::string_view kHeaderLineText = "   VELKOR #04                page 01/03";
constexpr size_t kPageDigits = 34;
static_assert(kHeaderLineText.size() == kHeaderLineBytes);

}  // namespace

std::array<uint8_t, kHeaderLineBytes + 1> HeaderLine(uint16_t page) {
  std::array<uint8_t, kHeaderLineBytes + 1> line{};
  for (size_t i = 0; i < kHeaderLineBytes; ++i) line[i] = static_cast<uint8_t>(kHeaderLineText[i]);
  const unsigned number = page + 1u;
  line[kPageDigits] = static_cast<uint8_t>('0' + number / 10 % 10);
  line[kPageDigits + 1] = static_cast<uint8_t>('0' + number % 10);
  return line;
}

void MenuPage::DrawMenuPage() {
  DrawPageContent();
  program_.palettes.UseMenuPalette();
  program_.palettes.SetDacPalette(program_.palettes.workingPalette);
}

void MenuPage::RebuildMenuScreen() {
  PointerFlags& flags = program_.pointerFlags;
  flags.pointerFrozen = true;
  program_.palettes.ReadDacPalette();
  program_.fades.FadeOut();
  program_.videoMode.SetVideoMode(display::kResolution640x480);
  program_.videoMode.ScreenOff();
  program_.input.InitMouse();
  DrawPageContent();
  program_.palettes.UseMenuPalette();
  program_.videoMode.ScreenOn();
  program_.fades.FadeIn();
  flags.pointerFrozen = false;
}

void MenuPage::DrawPageContent() {
  program_.pointerFlags.saveUnderInvalid = true;
  program_.backgroundStore.RedrawBackground();
  const auto header = HeaderLine(currentPage);
  program_.text.DrawString(header, kHeaderLineColumn, kHeaderLineRow, display::kHeaderLineColour);
  program_.text.DrawMenuTitles(currentPage);
  program_.buttons.DrawAllButtons();
}

}  // namespace vk::menu

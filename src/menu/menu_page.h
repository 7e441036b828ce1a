#pragma once
// The menu page: the background, the header line with the page counter, the
// forty titles of the current page and the button row.

#include <array>
#include <cstddef>
#include <cstdint>

#include "archive/background_store.h"
#include "display/fades.h"
#include "display/palette.h"
#include "display/text_renderer.h"
#include "display/video_mode.h"
#include "menu/buttons.h"
#include "menu/input.h"
#include "menu/pointer_flags.h"

namespace vk::menu {

inline constexpr uint16_t kMenuPageCount = 3;
inline constexpr size_t kHeaderLineBytes = 39;
inline constexpr int kHeaderLineColumn = 19;
inline constexpr int kHeaderLineRow = 5;

// "   VELKOR #04                page 01/03" with the page's number, counted
// from 1, at characters 34 and 35.
[[nodiscard]] std::array<uint8_t, kHeaderLineBytes + 1> HeaderLine(uint16_t page);

class MenuPage {
 public:
  MenuPage(display::Palettes& palettes, display::Fades& fades, display::VideoMode& videoMode,
           display::TextRenderer& text, archive::BackgroundStore& background, Buttons& buttons, Input& input,
           PointerFlags& flags)
      : palettes_(palettes),
        fades_(fades),
        videoMode_(videoMode),
        text_(text),
        background_(background),
        buttons_(buttons),
        input_(input),
        flags_(flags) {}

  // Redraws currentPage in view and loads the MenuPalette without a fade.
  void DrawMenuPage();
  // The whole menu screen built behind a dark display in a fresh mode, then
  // faded in.
  void RebuildMenuScreen();

  // The page shown, 0-2; it survives every screen that comes back here.
  uint16_t currentPage = 0;

 private:
  void DrawPageContent();

  display::Palettes& palettes_;
  display::Fades& fades_;
  display::VideoMode& videoMode_;
  display::TextRenderer& text_;
  archive::BackgroundStore& background_;
  Buttons& buttons_;
  Input& input_;
  PointerFlags& flags_;
};

}  // namespace vk::menu

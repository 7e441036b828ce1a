#pragma once
// The menu page: the background, the header line with the page counter, the
// forty titles of the current page and the button row.

#include <array>
#include <cstddef>
#include <cstdint>

namespace vk {
class Program;
}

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
  explicit MenuPage(Program& program) : program_(program) {}

  // Redraws currentPage in view and loads the MenuPalette without a fade.
  void DrawMenuPage();
  // The whole menu screen built behind a dark display in a fresh mode, then
  // faded in.
  void RebuildMenuScreen();

  // The page shown, 0-2; it survives every screen that comes back here.
  uint16_t currentPage = 0;

 private:
  void DrawPageContent();

  Program& program_;
};

}  // namespace vk::menu

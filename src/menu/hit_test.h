#pragma once
// Where a click lands on the menu screen: pure decisions on a pixel position.

#include <array>
#include <cstdint>
#include <optional>

#include "menu/event_code.h"

namespace vk::menu {

inline constexpr int kButtonRowTop = 425;
inline constexpr int kButtonCount = 7;

struct ButtonPlace {
  int left;           // the image spans 76 pixels from here
  uint8_t eventCode;  // not in screen order: disk and music, crew and exit swap
};

// Left to right on the screen: previous, next, menu, disk, music, crew, exit.
inline constexpr std::array<ButtonPlace, kButtonCount> kButtons{{
    {27, kPreviousPageEvent},
    {112, kNextPageEvent},
    {197, kMenuButtonEvent},
    {282, kDiskEvent},
    {367, kMusicEvent},
    {452, kCrewEvent},
    {537, kExitEvent},
}};
inline constexpr int kMenuButtonIndex = 2;

// A title row for a position in the title area (x 8..631, y 96..415), else
// nothing.
[[nodiscard]] EventCode MapTitleArea(int x, int y);
// The button whose hit range holds x, by its index in kButtons.
[[nodiscard]] std::optional<int> ButtonAt(int x);

}  // namespace vk::menu

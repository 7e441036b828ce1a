#pragma once
// The seven buttons of the menu's bottom row, left to right, each in its up
// and its down state. The music menu's exit button is drawn by the same hand.

#include "glyphs.h"
#include "grid.h"

namespace vk::art {

inline constexpr int kButtonWidth = 76;
inline constexpr int kButtonHeight = 50;
inline constexpr int kButtonCount = 7;

enum class ButtonFace { kPrevious, kNext, kMenu, kDisk, kMusic, kCrew, kExit, kBack };

RgbImage PaintButtonFace(ButtonFace face, bool down, const Font& font);

}  // namespace vk::art

#pragma once
// The pointer's flags that other screens set and clear around their work.

#include <cstdint>

namespace vk::menu {

struct PointerFlags {
  // While set, the pointer is read but neither moved nor drawn.
  bool pointerFrozen = false;
  // While set, every click is an event that hit nothing.
  bool clickAnywhere = false;
  // The screen under the pointer was redrawn by someone else: the next move
  // puts nothing back.
  bool saveUnderInvalid = true;
  // 1 for a click with the left button (or Enter, Esc), 2 with the right.
  uint16_t lastClickButton = 0;
};

}  // namespace vk::menu

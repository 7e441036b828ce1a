#pragma once
// The first-run choice of the SVGA card, in text mode: the probes' hint, the
// list of cards and its submenus.

#include <cstdint>

#include "platform/api/pc.h"

namespace vk::display {

// Runs the menu until a card is chosen or Esc is pressed; returns the
// ChipsetId. The screen is left in text mode with the cursor shown.
uint8_t ChipsetSetup(platform::Pc& pc);

}  // namespace vk::display

/*
 * Moves whole palettes between memory and the DAC, which steps to the next colour by itself after
 * three data bytes, so one index write is enough.
 */
#include "display/palette.h"

#include "data/menu_palette.h"

namespace vk::display {

void Palettes::SetDacPalette(const Palette& palette) {
  platform::Pc& pc = pc_;
  pc.Out8(kDacWriteIndex, 0);
  for (uint8_t value : palette) pc.Out8(kDacData, value);
}

void Palettes::ReadDacPalette() {
  platform::Pc& pc = pc_;
  pc.Out8(kDacReadIndex, 0);
  for (uint8_t& value : workingPalette) value = pc.In8(kDacData);
}

void Palettes::UseMenuPalette() {
  workingPalette = data::kMenuPalette;
}

}  // namespace vk::display

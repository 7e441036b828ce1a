#include "display/palette.h"

#include "data/menu_palette.h"
#include "main/program.h"

namespace vk::display {

void Palettes::SetDacPalette(const Palette& palette) {
  platform::Pc& pc = program_.pc;
  pc.Out8(kDacWriteIndex, 0);
  for (uint8_t value : palette) pc.Out8(kDacData, value);
}

void Palettes::ReadDacPalette() {
  platform::Pc& pc = program_.pc;
  pc.Out8(kDacReadIndex, 0);
  for (uint8_t& value : workingPalette) value = pc.In8(kDacData);
}

void Palettes::UseMenuPalette() {
  workingPalette = data::kMenuPalette;
}

}  // namespace vk::display

#pragma once
// The DAC's 256 colours: the working palette that fades start from and end
// at, and loading and reading the whole DAC at once.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/api/pc.h"

namespace vk::display {

inline constexpr uint16_t kDacReadIndex = 0x3C7;
inline constexpr uint16_t kDacWriteIndex = 0x3C8;
inline constexpr uint16_t kDacData = 0x3C9;

inline constexpr size_t kPaletteBytes = 768;
// 256 entries of red, green, blue, each 0-63 as the DAC takes them.
using Palette = std::array<uint8_t, kPaletteBytes>;

class Palettes {
 public:
  explicit Palettes(platform::Pc& pc) : pc_(pc) {}

  // Index 0 to the write index, then all 768 bytes, no wait between them.
  void SetDacPalette(const Palette& palette);
  // The whole DAC into the WorkingPalette.
  void ReadDacPalette();
  // WorkingPalette <- MenuPalette.
  void UseMenuPalette();

  Palette workingPalette{};

 private:
  platform::Pc& pc_;
};

}  // namespace vk::display

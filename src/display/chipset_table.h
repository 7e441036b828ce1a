#pragma once
// The 22 SVGA methods the program supports: the names the chipset menu offers
// for each, and the video BIOS words that set 640 x 480, 640 x 400 and
// 800 x 600 in 256 colours.

#include <array>
#include <cstdint>
#include <string_view>

namespace vk::display {

inline constexpr size_t kChipsetCount = 22;

struct ChipsetEntry {
  std::string_view menuEntries;
  uint16_t modeWord640x480;
  uint16_t modeWord640x400;
  uint16_t modeWord800x600;
};

using ChipsetTable = std::array<ChipsetEntry, kChipsetCount>;

// Indexed by ChipsetId.
extern const ChipsetTable kChipsetTable;

}  // namespace vk::display

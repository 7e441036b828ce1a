#pragma once
// The two module layouts the player must take: 31 instruments with "M.K."
// or "FLT4" at byte 1,080, or 15 instruments and no signature.

#include <cstddef>
#include <cstdint>
#include <span>

namespace vk::issue {

struct ModuleLayout {
  int instruments = 0;  // 15 or 31
  int patterns = 0;
  size_t expectedBytes = 0;  // header, patterns and sample data
};

// Throws std::runtime_error saying what breaks the layout.
ModuleLayout ReadModuleLayout(std::span<const uint8_t> module);

}  // namespace vk::issue

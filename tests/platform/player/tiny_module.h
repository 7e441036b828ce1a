#pragma once
// Writes small music modules for the tests: one pattern in which channel 1
// plays a square-wave sample at row 0 and row 3 breaks back to the start, so
// the song lasts four rows (0.48 s at speed 6) and plays for ever.

#include <cstdint>
#include <vector>

namespace vk::test {

enum class ModuleLayout {
  kThirtyOneInstruments,  // "M.K." at byte 1,080
  kFifteenInstruments,    // no signature, 600-byte header
};

struct TinyModuleOptions {
  ModuleLayout layout = ModuleLayout::kThirtyOneInstruments;
  uint16_t period = 428;              // a note of the standard finetune-0 table
  uint16_t sampleBytes = 2'000;       // not looped: silent until the song wraps
  uint8_t squareHalfBytes = 8;        // half a period of the wave, in sample bytes
  const char* title = "tiny";         // at most 20 bytes
  const char* sampleName = "square";  // at most 22 bytes
};

std::vector<uint8_t> TinyModule(const TinyModuleOptions& options = {});

// A square wave of 16 bytes a period at 8,287 Hz (period 428, PAL clock).
inline constexpr double kTinyModuleToneHz = 3'546'895.0 / 428 / 16;

}  // namespace vk::test

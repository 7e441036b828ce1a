#pragma once
// A four-channel MOD module in memory, and its two file layouts: the
// 31-instrument one with "M.K." at byte 1,080 and the older 15-instrument one
// with its 600-byte header and no signature.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vk::music {

inline constexpr int kRowsPerPattern = 64;
inline constexpr int kChannels = 4;

struct Cell {
  uint16_t period = 0;  // 0: no note
  uint8_t sample = 0;   // 1-based; 0: keep the channel's sample
  uint8_t effect = 0;
  uint8_t param = 0;
};

using Pattern = std::array<std::array<Cell, kChannels>, kRowsPerPattern>;

struct Sample {
  std::string name;          // printable ASCII, at most 22 bytes
  std::vector<int8_t> data;  // an even number of bytes
  uint8_t volume = 64;       // 0..64
  size_t loopStartBytes = 0;
  size_t loopLengthBytes = 0;  // 0: the sample plays once
};

struct Module {
  std::string title;  // printable ASCII, at most 20 bytes
  std::vector<Sample> samples;
  std::vector<Pattern> patterns;  // exactly the patterns the orders name, 0..max
  std::vector<uint8_t> orders;    // the song, 1..128 positions
};

enum class ModLayout {
  kThirtyOneInstruments,  // "M.K.", restart byte 7Fh
  kFifteenInstruments,    // no signature; byte 471 holds 78h, looped samples loop from 0
};

// Throws std::invalid_argument when the module does not fit the layout.
std::vector<uint8_t> WriteModule(const Module& module, ModLayout layout);

}  // namespace vk::music

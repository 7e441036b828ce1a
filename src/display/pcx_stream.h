#pragma once
// The streaming PCX decoder of the full-screen pictures: each block the
// decompressor hands over is run-length decoded at once into the banked
// video memory, from the top left corner on, to the very end of the stream.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "display/banks.h"
#include "display/palette.h"
#include "display/video_mode.h"

namespace vk::display {

inline constexpr size_t kPcxHeaderBytes = 128;
// Below this a stream cannot hold its header and its palette.
inline constexpr size_t kPcxShortestStreamBytes = kPcxHeaderBytes + kPaletteBytes;
// Line 349 onwards is cleared after a 350-line picture.
inline constexpr uint32_t kPcxClearFromLine = 349;

struct PcxStreamState {
  bool headerPending = true;
  // The screen position: a bank and the 16-bit offset in the window.
  uint32_t bank = 0;
  uint16_t offset = 0;
  // Writes from this bank on are dropped: past the video memory, or past
  // the one window of the 320 x 200 mode, which banks do not move.
  uint32_t bankLimit = kVideoMemoryBanks;
  // A run code was a block's last byte: its value opens the next block.
  bool runPending = false;
  uint8_t pendingCount = 0;
  // The header asked for the clearing below a 350-line picture.
  bool clearBelow350 = false;
  // The stream's bytes so far and its last 768 bytes, wherever the block
  // boundaries fall (with a short last block, the tails of the last two).
  size_t streamBytes = 0;
  std::array<uint8_t, kPaletteBytes> tail{};
};

// The write operation the picture views hand to the decompressor.
class PcxBlockWriter {
 public:
  PcxBlockWriter(Banks& banks, VideoMode& videoMode) : banks_(banks), videoMode_(videoMode) {}

  void Reset() { state_ = PcxStreamState{}; }
  void Write(std::span<const uint8_t> block);

  // The stream held a header and a palette.
  [[nodiscard]] bool Complete() const { return state_.streamBytes >= kPcxShortestStreamBytes; }
  // The stream's last 768 bytes as DAC values (each shifted right by 2).
  [[nodiscard]] Palette DacPalette() const;
  [[nodiscard]] const PcxStreamState& State() const { return state_; }

 private:
  void ReadHeader(std::span<const uint8_t> header);
  void KeepTail(std::span<const uint8_t> block);
  void PutLiterals(const uint8_t* bytes, size_t count);
  void PutRun(uint8_t value, uint32_t count);
  void AdvanceBy(uint32_t count);

  Banks& banks_;
  VideoMode& videoMode_;
  PcxStreamState state_;
};

}  // namespace vk::display

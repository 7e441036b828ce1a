#pragma once
// The VGA DAC: 256 colour entries of 6-bit red, green and blue, reached
// through an index and three data bytes in turn, and the pixel mask.

#include <array>
#include <cstdint>
#include <span>

namespace vk::platform {

inline constexpr uint16_t kDacPixelMask = 0x3C6;
inline constexpr uint16_t kDacReadIndex = 0x3C7;  // read: the DAC state
inline constexpr uint16_t kDacWriteIndex = 0x3C8;
inline constexpr uint16_t kDacData = 0x3C9;

class Dac {
 public:
  Dac();

  void SetWriteIndex(uint8_t index);
  void SetReadIndex(uint8_t index);
  [[nodiscard]] uint8_t WriteIndex() const { return writeIndex_; }
  // 0 after a read index was set, 3 after a write index, as the VGA reports.
  [[nodiscard]] uint8_t State() const { return readMode_ ? 0x00 : 0x03; }
  // The index moves on after every third byte.
  void WriteData(uint8_t value);
  uint8_t ReadData();

  void SetPixelMask(uint8_t mask);
  [[nodiscard]] uint8_t PixelMask() const { return pixelMask_; }

  // Back to the BIOS colours, as a mode set leaves them.
  void Reset();
  [[nodiscard]] std::span<const uint8_t, 768> Palette() const { return palette_; }
  // Grows with every change of a colour or the mask.
  [[nodiscard]] uint64_t Changes() const { return changes_; }

 private:
  std::array<uint8_t, 768> palette_{};
  uint8_t writeIndex_ = 0;
  uint8_t writeComponent_ = 0;
  uint8_t readIndex_ = 0;
  uint8_t readComponent_ = 0;
  bool readMode_ = false;
  uint8_t pixelMask_ = 0xFF;
  uint64_t changes_ = 0;
};

}  // namespace vk::platform

#pragma once
// The banked 640 x 480 screen as drawing code reaches it: the chipset in use,
// its three mode words, and the cached bank select.

#include <cstdint>

#include "platform/api/pc.h"

namespace vk::display {

// The one graphics mode: 640 x 480, one byte a pixel, pixel (x, y) at
// linear address 640 y + x, in bank address / 65,536 at offset address % 65,536.
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr uint32_t kBankBytes = 0x10000;
// CurrentBank's "nothing cached": the 640 x 480 frame uses banks 0-4 only.
inline constexpr uint8_t kNoBankCached = 10;
// The video memory the program relies on (512 KB, eight banks): the frame,
// the pointer's lines below it and a picture's tail all fit. A write beyond
// it is dropped here, before the bank byte could wrap onto the picture.
inline constexpr uint8_t kVideoMemoryBanks = 8;
inline constexpr uint32_t kVideoMemoryBytes = kVideoMemoryBanks * kBankBytes;

// A place in video memory as drawing code carries it: a bank and the 16-bit
// offset inside the window.
struct ScreenAddress {
  uint32_t bank = 0;
  uint16_t offset = 0;
  bool operator==(const ScreenAddress&) const = default;
};

[[nodiscard]] constexpr ScreenAddress AddressOf(uint32_t linear) {
  return {linear / kBankBytes, static_cast<uint16_t>(linear % kBankBytes)};
}
[[nodiscard]] constexpr ScreenAddress PixelAddress(int x, int y) {
  return AddressOf(static_cast<uint32_t>(y) * kScreenWidth + static_cast<uint32_t>(x));
}

struct ModeWords {
  uint16_t mode640x480 = 0;
  uint16_t mode640x400 = 0;
  uint16_t mode800x600 = 0;
};

class Banks {
 public:
  explicit Banks(platform::Pc& pc) : pc_(pc) {}

  // Set from the settings (or by the first-run chipset menu) before the
  // first SetVideoMode.
  void SetChipsetId(uint8_t chipsetId) { chipsetId_ = chipsetId; }
  void SetModeWords(const ModeWords& words) { modeWords_ = words; }
  [[nodiscard]] uint8_t ChipsetId() const { return chipsetId_; }
  [[nodiscard]] const ModeWords& ModeWordsInUse() const { return modeWords_; }

  // The chipset's bank sequence, bypassing and leaving the cache.
  void SwitchBank(uint8_t bank);
  // The cached select all drawing uses: reaches the card only on a change.
  void SelectBank(uint8_t bank);
  void InvalidateBank() { currentBank_ = kNoBankCached; }
  [[nodiscard]] uint8_t CurrentBank() const { return currentBank_; }
  // A mode set leaves video memory all zeros; every access to it selects or
  // switches a bank first, and that ends it.
  void MarkScreenCleared() { screenCleared_ = true; }
  [[nodiscard]] bool ScreenCleared() const { return screenCleared_; }

  // One byte at `offset` of `bank`, through SelectBank; dropped beyond the
  // video memory.
  void WriteByte(uint32_t bank, uint16_t offset, uint8_t value);
  // `count` bytes of `value` from `offset` on, all inside `bank`
  // (offset + count <= 65,536).
  void FillInBank(uint32_t bank, uint16_t offset, uint8_t value, uint32_t count);
  // `count` bytes from `bytes`, all inside `bank` likewise.
  void CopyInBank(uint32_t bank, uint16_t offset, const uint8_t* bytes, uint32_t count);
  // Zeros from linear address `from` up to (not including) `to`, bank by bank.
  void ClearLinear(uint32_t from, uint32_t to);

 private:
  platform::Pc& pc_;
  uint8_t chipsetId_ = 0;
  ModeWords modeWords_;
  uint8_t currentBank_ = 0;
  bool screenCleared_ = false;
};

}  // namespace vk::display

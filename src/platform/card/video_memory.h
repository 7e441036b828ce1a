#pragma once
// The card's linear video memory. Addresses beyond it read as 0 and drop
// writes, so nothing drawn past the frame can land outside it.

#include <cstdint>
#include <span>
#include <vector>

namespace vk::platform {

class VideoMemory {
 public:
  explicit VideoMemory(uint32_t bytes) : bytes_(bytes, 0) {}

  void ReadBlock(uint32_t address, std::span<uint8_t> out) const;
  void WriteBlock(uint32_t address, std::span<const uint8_t> in);
  void Clear();

  [[nodiscard]] std::span<const uint8_t> Bytes() const { return bytes_; }
  // Grows with every write that changes a byte: the same count means the
  // same memory, without a look at it.
  [[nodiscard]] uint64_t Changes() const { return changes_; }

 private:
  std::vector<uint8_t> bytes_;
  uint64_t changes_ = 0;
};

}  // namespace vk::platform

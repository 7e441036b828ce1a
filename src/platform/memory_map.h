#pragma once
// The first megabyte as the processor addresses it: conventional RAM, the
// banked graphics window, the text screen and the video BIOS ROM.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/api/pc.h"
#include "platform/card/video_card.h"

namespace vk::platform {

inline constexpr uint32_t kRealAddressSpace = 0x100000;

constexpr uint32_t RealAddress(uint16_t segment, uint16_t offset) {
  return (static_cast<uint32_t>(segment) << 4) + offset;
}

class MemoryMap {
 public:
  explicit MemoryMap(VideoCard& card) : card_(card), conventional_(kConventionalBytes, 0) {}

  // By linear address; the range runs on past segment limits and wraps at
  // 1 MB. Unmapped bytes read as FFh; writes to them and to ROM are dropped.
  void Read(uint32_t address, std::span<uint8_t> out) const;
  void Write(uint32_t address, std::span<const uint8_t> in);

  // By segment:offset; the offset wraps inside the segment.
  void Peek(uint16_t segment, uint16_t offset, std::span<uint8_t> out) const;
  void Poke(uint16_t segment, uint16_t offset, std::span<const uint8_t> in);
  uint8_t* Conventional(uint16_t segment, uint16_t offset, size_t count);

 private:
  VideoCard& card_;
  std::vector<uint8_t> conventional_;
};

}  // namespace vk::platform

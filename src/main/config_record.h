/*
 * Holds the settings as a plain struct and converts them to and from a byte array whose length is
 * part of its type.
 */
#pragma once
// The settings file's whole content: 18 bytes, multi-byte fields
// little-endian, in this order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vk {

// The sum of the stored field widths, not sizeof(ConfigRecord), which alignment padding can make
// larger.
inline constexpr size_t kConfigRecordBytes = 18;

struct ConfigRecord {
  uint16_t musicEnabled = 0;
  uint8_t chipsetId = 0;
  uint16_t modeWord640x480 = 0;
  uint16_t modeWord640x400 = 0;
  uint16_t modeWord800x600 = 0;
  uint8_t reserved = 0;
  uint16_t rateDivisor = 0;
  uint16_t dmaChannel = 0;
  uint16_t irqNumber = 0;
  uint16_t soundDevice = 0;

  bool operator==(const ConfigRecord&) const = default;
};

std::array<uint8_t, kConfigRecordBytes> PackConfigRecord(const ConfigRecord& record);
ConfigRecord UnpackConfigRecord(std::span<const uint8_t, kConfigRecordBytes> bytes);

}  // namespace vk

#pragma once
// The issue block: everything an issue puts into the program beside the
// archive it appends, in one block of fixed size inside "VK#04.EXE". The
// program image carries a blank one; `vkissue build` writes an issue's over
// it. Every field is little-endian; offsets count from the block's start.
//
//   0  marker (16 bytes)        20  block bytes (u32)
//  16  format version (u16)     24  checksum of bytes 32 to the end (u32)
//  18  state (u16): blank, issue 28  checksum of bytes 0-27 (u32)
//  32  the tables, each at a place of its own (kIssueBlock... below), and
//      the issue tool's catalogue: its length (u32), then its bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "data/issue_data.h"

namespace vk::data {

inline constexpr std::array<uint8_t, 16> kIssueBlockMarker = {0x89, 'V', 'K', '#', '0',  '4',  ' ',  'I',
                                                              'S',  'S', 'U', 'E', 0x0D, 0x0A, 0x1A, 0x0A};
inline constexpr uint16_t kIssueBlockVersion = 1;
inline constexpr uint16_t kIssueBlockBlank = 0;
inline constexpr uint16_t kIssueBlockFilled = 1;

inline constexpr size_t kIssueBlockVersionAt = 16;
inline constexpr size_t kIssueBlockStateAt = 18;
inline constexpr size_t kIssueBlockBytesAt = 20;
inline constexpr size_t kIssueBlockChecksumAt = 24;
inline constexpr size_t kIssueBlockHeaderChecksumAt = 28;
inline constexpr size_t kIssueBlockHeaderBytes = 32;

inline constexpr size_t kInlinePictureRecordsMost = 256;
inline constexpr size_t kInlinePictureTableCapacity = kInlinePictureRecordsMost * kInlinePictureRecordBytes;
inline constexpr size_t kResourceDirectoryBytes = 9 * 4;
inline constexpr size_t kCatalogueCapacity = 64 * 1024;

inline constexpr size_t kIssueBlockMenuTableAt = kIssueBlockHeaderBytes;
inline constexpr size_t kIssueBlockDirectoryAt = kIssueBlockMenuTableAt + kMenuTableBytes;
// The number of records (u32), then the records.
inline constexpr size_t kIssueBlockInlinePicturesAt = kIssueBlockDirectoryAt + kResourceDirectoryBytes;
inline constexpr size_t kIssueBlockFontAt = kIssueBlockInlinePicturesAt + 4 + kInlinePictureTableCapacity;
inline constexpr size_t kIssueBlockButtonsAt = kIssueBlockFontAt + kFontBytes;
inline constexpr size_t kIssueBlockArrowPointerAt = kIssueBlockButtonsAt + kButtonBitmapsBytes;
inline constexpr size_t kIssueBlockDiskPointerAt = kIssueBlockArrowPointerAt + kPointerBytes;
inline constexpr size_t kIssueBlockCatalogueAt = kIssueBlockDiskPointerAt + kPointerBytes;
inline constexpr size_t kIssueBlockBytes = kIssueBlockCatalogueAt + 4 + kCatalogueCapacity;

// Why a block cannot be read, as one line for the user to read behind the
// file's name: "issue block damaged (checksum)".
class IssueBlockError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The issue `block` carries, its spans pointing into `block`; throws
// IssueBlockError when it is blank, damaged, cut short or of another format.
[[nodiscard]] IssueData ReadIssueBlock(std::span<const uint8_t> block);

// The block's checksum (CRC-32, as zlib reckons it): here, not from a
// library, since every host builds this parse, the browser's too, and the
// program image's blank header is made with it at compile time.
inline constexpr std::array<uint32_t, 256> kIssueBlockCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t crc = i;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    table[i] = crc;
  }
  return table;
}();

[[nodiscard]] constexpr uint32_t IssueBlockChecksum(std::span<const uint8_t> bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (const uint8_t byte : bytes) crc = kIssueBlockCrcTable[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

[[nodiscard]] constexpr uint16_t IssueBlockU16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

[[nodiscard]] constexpr uint32_t IssueBlockU32(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

constexpr void PutIssueBlockU32(std::span<uint8_t> bytes, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A header of `state` over a block whose bytes 32 on have the checksum `checksum`.
[[nodiscard]] constexpr std::array<uint8_t, kIssueBlockHeaderBytes> IssueBlockHeader(uint16_t state,
                                                                                     uint32_t checksum) {
  std::array<uint8_t, kIssueBlockHeaderBytes> header{};
  for (size_t i = 0; i < kIssueBlockMarker.size(); ++i) header[i] = kIssueBlockMarker[i];
  header[kIssueBlockVersionAt] = static_cast<uint8_t>(kIssueBlockVersion);
  header[kIssueBlockVersionAt + 1] = static_cast<uint8_t>(kIssueBlockVersion >> 8);
  header[kIssueBlockStateAt] = static_cast<uint8_t>(state);
  header[kIssueBlockStateAt + 1] = static_cast<uint8_t>(state >> 8);
  PutIssueBlockU32(header, kIssueBlockBytesAt, static_cast<uint32_t>(kIssueBlockBytes));
  PutIssueBlockU32(header, kIssueBlockChecksumAt, checksum);
  PutIssueBlockU32(header, kIssueBlockHeaderChecksumAt,
                   IssueBlockChecksum(std::span<const uint8_t>(header).first(kIssueBlockHeaderChecksumAt)));
  return header;
}

// Whether `bytes` start with a block's header, its own checksum intact: what
// tells a block from a stray copy of the marker.
[[nodiscard]] bool IsIssueBlockHeader(std::span<const uint8_t> bytes);

}  // namespace vk::data

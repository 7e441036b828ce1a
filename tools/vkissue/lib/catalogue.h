#pragma once
// An issue as the tool knows it: the tables the program reads (MenuTable,
// ResourceDirectory, InlinePictureTable, Font, button and pointer images)
// and what the tool needs to read a built file back (the pieces with their
// names and checksums, the manifest), all in the issue block
// (data/issue_block.h): the tables in their places, the rest in its catalogue.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/issue_data.h"
#include "vkissue/lib/archive_layout.h"

namespace vk::issue {

struct CataloguePiece {
  PieceKind kind = PieceKind::kArticle;
  uint32_t offset = 0;
  uint32_t storedSize = 0;
  uint32_t unpackedSize = 0;
  uint32_t unpackedCrc = 0;  // CRC-32 of what the piece unpacks to
  std::string name;

  bool operator==(const CataloguePiece&) const = default;
};

struct Catalogue {
  std::string issue;
  std::array<uint8_t, data::kMenuTableBytes> menuTable{};
  data::ResourceDirectory directory;
  std::vector<uint8_t> inlinePictureTable;
  std::array<uint8_t, data::kFontBytes> font{};
  std::array<uint8_t, data::kButtonBitmapsBytes> buttonBitmaps{};
  std::array<uint8_t, data::kPointerBytes> arrowPointer{};
  std::array<uint8_t, data::kPointerBytes> diskPointer{};
  uint32_t archiveBytes = 0;
  uint32_t archiveCrc = 0;
  std::vector<CataloguePiece> pieces;  // in archive order
  std::string manifestJson;
};

// The issue block of `catalogue`. Throws std::runtime_error naming the
// table that does not fit and by how much.
std::vector<uint8_t> EncodeIssueBlock(const Catalogue& catalogue);

// The issue in `block`, which starts at the block and may run on past its
// end. Throws std::runtime_error for anything damaged, checksums included.
Catalogue DecodeIssueBlock(std::span<const uint8_t> block);

// zlib's CRC-32 of `bytes`, carried on from `previous`, that of the bytes before.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t previous = 0);

}  // namespace vk::issue

#pragma once
// The catalogue: one blob, compiled into the program, that holds the tables
// the program reads (MenuTable, ResourceDirectory, InlinePictureTable, Font,
// button and pointer images) and what the tool needs to read a built
// executable back (the pieces with their names and checksums, the manifest).
// It starts with a signature so that the tool can find it in the executable.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/issue_data.h"
#include "vkissue/lib/archive_layout.h"

namespace vk::issue {

inline constexpr std::array<uint8_t, 16> kCatalogueSignature = {0x89, 'V', 'K', 'I',  'S',  'S',  'U',  'E',
                                                                'C',  'A', 'T', 0x0D, 0x0A, 0x1A, 0x0A, 0x01};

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

// Where the program's tables lie inside the encoded blob.
struct CatalogueSpans {
  size_t menuTable = 0, inlinePictureTable = 0, font = 0, buttonBitmaps = 0, arrowPointer = 0,
         diskPointer = 0;
};

std::vector<uint8_t> EncodeCatalogue(const Catalogue& catalogue, CatalogueSpans* spans = nullptr);

// Reads a catalogue from `bytes`, which start at its signature and may run
// on past its end; returns how many bytes it took in `length`. Throws
// std::runtime_error for anything damaged, checksum included.
Catalogue DecodeCatalogue(std::span<const uint8_t> bytes, size_t* length = nullptr);

uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace vk::issue

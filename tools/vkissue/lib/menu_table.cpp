/*
 * Converts menu entries between MenuItem and their 44-byte form, singly or as a whole table. The
 * table functions walk the entries in order and pass each slice to the single-entry functions, so
 * both directions share one set of offsets. Writing takes an item as it stands, while reading
 * throws at the first entry with a bad terminator or kind.
 */
#include "vkissue/lib/menu_table.h"

#include <stdexcept>
#include <string>

#include "vkissue/lib/bytes.h"

namespace vk::issue {

namespace {
// Fields follow each other without gaps: four bytes at 34, four at 38 and two at 42 end the entry
// at 44.
constexpr size_t kTerminatorAt = 31;
constexpr size_t kFillerAt = 32;
constexpr size_t kKindAt = 33;
constexpr size_t kPieceAt = 34;
constexpr size_t kStoredSizeAt = 38;
constexpr size_t kPictureBaseAt = 42;
}  // namespace

void WriteMenuItem(const MenuItem& item, std::span<uint8_t, data::kMenuItemBytes> out) {
  std::copy(item.title.begin(), item.title.end(), out.begin());
  out[kTerminatorAt] = 0x00;
  out[kFillerAt] = kMenuItemFiller;
  out[kKindAt] = static_cast<uint8_t>(item.kind);
  PutU32(out.subspan<kPieceAt, 4>(), item.piece);
  PutU32(out.subspan<kStoredSizeAt, 4>(), item.storedSize);
  PutU16(out.subspan<kPictureBaseAt, 2>(), item.pictureBase);
}

MenuItem ReadMenuItem(std::span<const uint8_t, data::kMenuItemBytes> bytes) {
  if (bytes[kTerminatorAt] != 0x00) throw std::runtime_error("menu entry without its title terminator");
  // The test relies on kFile being the highest kind; a kind added after it needs this bound moved.
  if (bytes[kKindAt] > static_cast<uint8_t>(MenuKind::kFile)) {
    throw std::runtime_error("menu entry of unknown kind " + std::to_string(bytes[kKindAt]));
  }
  MenuItem item;
  std::copy(bytes.begin(), bytes.begin() + data::kMenuTitleBytes, item.title.begin());
  item.kind = static_cast<MenuKind>(bytes[kKindAt]);
  item.piece = GetU32(bytes.subspan<kPieceAt, 4>());
  item.storedSize = GetU32(bytes.subspan<kStoredSizeAt, 4>());
  item.pictureBase = GetU16(bytes.subspan<kPictureBaseAt, 2>());
  return item;
}

std::array<uint8_t, data::kMenuTableBytes> EncodeMenuTable(const MenuTable& table) {
  std::array<uint8_t, data::kMenuTableBytes> bytes{};
  for (size_t i = 0; i < table.size(); ++i) {
    // Entry 3 starts at byte 3 * 44 = 132; first<>() gives the slice the fixed length that the
    // parameter type demands.
    WriteMenuItem(table[i], std::span(bytes).subspan(i * data::kMenuItemBytes).first<data::kMenuItemBytes>());
  }
  return bytes;
}

MenuTable DecodeMenuTable(std::span<const uint8_t, data::kMenuTableBytes> bytes) {
  MenuTable table;
  for (size_t i = 0; i < table.size(); ++i) {
    table[i] = ReadMenuItem(bytes.subspan(i * data::kMenuItemBytes).first<data::kMenuItemBytes>());
  }
  return table;
}

}  // namespace vk::issue

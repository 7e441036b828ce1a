/*
 * Decodes one fixed-size record of the issue's menu table. The title remains a view into that
 * table, so the issue must outlive the item.
 */
#include "menu/menu_item.h"

namespace vk::menu {

namespace {

constexpr size_t kKindAt = 33;
constexpr size_t kPieceAt = 34;
constexpr size_t kPictureBaseAt = 42;

// Lowest byte first: the bytes 34 12 give 0x1234.
uint32_t Le(std::span<const uint8_t> bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<size_t>(i)];
  return value;
}

}  // namespace

MenuItem MenuEntry(const data::IssueData& issue, uint16_t page, uint8_t row) {
  // Pages follow one another in the table: page 1, row 5 is entry 45.
  const size_t index = static_cast<size_t>(page) * data::kMenuEntriesPerPage + row;
  const auto item =
      std::span<const uint8_t>(issue.menuTable).subspan(index * data::kMenuItemBytes, data::kMenuItemBytes);
  return {item.first<data::kMenuTitleBytes>(), item[kKindAt], Le(item, kPieceAt, 4),
          static_cast<uint16_t>(Le(item, kPictureBaseAt, 2))};
}

}  // namespace vk::menu

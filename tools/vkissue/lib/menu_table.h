#pragma once
// MenuItem, the 44-byte menu entry, and the MenuTable of 3 pages x 40 of them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/issue_data.h"

namespace vk::issue {

inline constexpr uint8_t kMenuItemFiller = 0xFE;

enum class MenuKind : uint8_t { kNothing = 0, kArticle = 1, kPicture = 2, kFile = 3 };

struct MenuItem {
  std::array<uint8_t, data::kMenuTitleBytes> title{};
  MenuKind kind = MenuKind::kNothing;
  uint32_t piece = 0;       // ArchiveOffset; for kind 0 the offset of the next piece
  uint32_t storedSize = 0;  // 0 for kind 0
  uint16_t pictureBase = 0;

  bool operator==(const MenuItem&) const = default;
};

inline constexpr size_t kMenuItems = data::kMenuPages * data::kMenuEntriesPerPage;
using MenuTable = std::array<MenuItem, kMenuItems>;

// Byte 31 is the title's 00h terminator, byte 32 the FEh filler.
void WriteMenuItem(const MenuItem& item, std::span<uint8_t, data::kMenuItemBytes> out);
// Throws std::runtime_error for an entry that breaks the layout (no terminator, unknown kind).
MenuItem ReadMenuItem(std::span<const uint8_t, data::kMenuItemBytes> bytes);

std::array<uint8_t, data::kMenuTableBytes> EncodeMenuTable(const MenuTable& table);
MenuTable DecodeMenuTable(std::span<const uint8_t, data::kMenuTableBytes> bytes);

}  // namespace vk::issue

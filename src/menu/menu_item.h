#pragma once
// One entry of the MenuTable, read field by field from its 44 bytes.

#include <cstdint>
#include <span>

#include "data/issue_data.h"

namespace vk::menu {

inline constexpr uint8_t kNothingKind = 0;
inline constexpr uint8_t kArticleKind = 1;
inline constexpr uint8_t kPictureKind = 2;
inline constexpr uint8_t kFileKind = 3;

struct MenuItem {
  std::span<const uint8_t, data::kMenuTitleBytes> title;
  uint8_t kind = kNothingKind;
  uint32_t archiveOffset = 0;
  uint16_t pictureBase = 0;
};

// Entry `row` (0-39) of page `page` (0-2); nothing else is asked for.
[[nodiscard]] MenuItem MenuEntry(const data::IssueData& issue, uint16_t page, uint8_t row);

}  // namespace vk::menu

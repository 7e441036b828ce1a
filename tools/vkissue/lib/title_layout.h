#pragma once
// The 31 title bytes of a menu row, as the stored table lays them out:
// blank rows of spaces, rules of C4h, headings as 01h and the centred text,
// entries with the title on the left and "/author" on the right.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "vkissue/lib/manifest.h"
#include "vkissue/lib/menu_table.h"

namespace vk::issue {

using TitleBytes = std::array<uint8_t, data::kMenuTitleBytes>;

// Each throws std::length_error saying how much is too long.
TitleBytes BlankTitle();
TitleBytes RuleTitle();
TitleBytes HeadingTitle(std::span<const uint8_t> text);
TitleBytes PaddedTitle(std::span<const uint8_t> text);
TitleBytes EntryTitle(std::span<const uint8_t> title, std::span<const uint8_t> author);

// A plain DOS 8.3 file name in upper case that the program may create without
// harm: no device name and none of the program's own files.
bool IsPlainDosName(std::string_view name);

// The row's kind and title bytes; errors (markup, length, file names) throw
// ManifestError naming the manifest, the page and the row.
struct RowTitle {
  MenuKind kind;
  TitleBytes title;
};
RowTitle LayOutRow(const ManifestRow& row, std::string_view manifestFile, size_t page, size_t rowIndex);

}  // namespace vk::issue

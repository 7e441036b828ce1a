#pragma once
// A block in short: the parts the parse reads as fields, for the parse
// harness to mutate without the 120 KB of opaque tables between them. The
// header, the menu table, the directory and the inline pictures as they lie
// at the block's start, then the catalogue; the font, button and pointer
// images are left out, zeros when the block is laid out again.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "data/issue_block.h"

namespace vk::fuzz {

inline constexpr size_t kLeadingFieldsBytes = data::kIssueBlockFontAt;
inline constexpr size_t kCatalogueFieldBytes = data::kIssueBlockBytes - data::kIssueBlockCatalogueAt;

// `block`'s fields, its catalogue as long as it says.
inline std::vector<uint8_t> FieldsOf(std::span<const uint8_t> block) {
  const auto catalogue = block.subspan(data::kIssueBlockCatalogueAt, kCatalogueFieldBytes);
  const size_t catalogueBytes =
      4 + std::min<size_t>(data::IssueBlockU32(catalogue, 0), kCatalogueFieldBytes - 4);
  std::vector<uint8_t> fields(block.begin(), block.begin() + kLeadingFieldsBytes);
  fields.insert(fields.end(), catalogue.begin(), catalogue.begin() + static_cast<ptrdiff_t>(catalogueBytes));
  return fields;
}

// A whole block of the fields, as many of them as there are.
inline std::vector<uint8_t> BlockOfFields(std::span<const uint8_t> fields) {
  std::vector<uint8_t> block(data::kIssueBlockBytes);
  const auto leading = fields.first(std::min(fields.size(), kLeadingFieldsBytes));
  const auto catalogue = fields.subspan(leading.size());
  std::copy(leading.begin(), leading.end(), block.begin());
  std::copy_n(catalogue.begin(), std::min(catalogue.size(), kCatalogueFieldBytes),
              block.begin() + data::kIssueBlockCatalogueAt);
  return block;
}

}  // namespace vk::fuzz

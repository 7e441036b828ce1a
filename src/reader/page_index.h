#pragma once
// Where each page of an article begins: twenty lines a page, found in one
// pass over the text when the viewer opens.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vk::reader {

inline constexpr size_t kMaxPages = 50;
inline constexpr int kLinesPerPage = 20;
inline constexpr uint8_t kCarriageReturn = 0x0D;

struct PageIndex {
  std::array<uint16_t, kMaxPages> pageStarts{};  // positions in the text
  uint16_t lastPage = 0;                         // counted from 0
};

// Pages of `text` up to its EndMark (or its end). Pages past the fiftieth
// have no entry and are not shown.
[[nodiscard]] PageIndex BuildPageIndex(std::span<const uint8_t> text);

}  // namespace vk::reader

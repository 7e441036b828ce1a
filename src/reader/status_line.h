#pragma once
// The viewer's line above the text: the article's title and "page/pages".

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/issue_data.h"

namespace vk::reader {

inline constexpr size_t kStatusLineBytes = 46;
inline constexpr int kStatusLineColumn = 19;
inline constexpr int kStatusLineRow = 5;

// Zero-terminated for DrawString.
using StatusLine = std::array<uint8_t, kStatusLineBytes + 1>;

// 41 spaces and "00/00", the first 31 bytes of `title` in front.
[[nodiscard]] StatusLine MakeStatusLine(std::span<const uint8_t, data::kMenuTitleBytes> title);
// Pages counted from 0, written from 1 as two digits each.
void SetPageCounter(StatusLine& line, uint16_t page, uint16_t lastPage);

}  // namespace vk::reader

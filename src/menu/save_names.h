#pragma once
// The names save mode writes under: the entry's place in the MenuTable as
// three digits in a fixed pattern.

#include <array>
#include <cstdint>
#include <optional>

namespace vk::menu {

inline constexpr size_t kSaveNameBytes = 12;
using SaveName = std::array<char, kSaveNameBytes + 1>;  // zero-terminated

// "VKTEXT#4.nnn" for an article, "VKGFXnnn.PCX" for a picture, with
// n = page * 40 + row; nothing for the other kinds.
[[nodiscard]] std::optional<SaveName> SaveFileName(uint8_t kind, uint16_t page, uint8_t row);

}  // namespace vk::menu

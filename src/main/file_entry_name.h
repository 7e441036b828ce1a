#pragma once
// The file a kind-3 menu entry writes, named by the first 12 bytes of its
// title: accepted only as a plain DOS 8.3 name in the current directory.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace vk {

inline constexpr size_t kFileEntryNameBytes = 12;
using FileEntryName = std::array<char, kFileEntryNameBytes + 1>;  // zero-terminated

// The title's first 12 bytes without the spaces that pad them: a base of 1-8
// characters and an optional extension of 1-3 after one dot, each character
// a letter, a digit or one of DOS's own name punctuation. Anything else (a
// path, a drive, a control byte, a second dot) gives nothing, and so does a
// name that would write over the program, its settings or its music, or
// reach a device, in any case. The issue tool holds its titles to this too.
[[nodiscard]] std::optional<FileEntryName> FileEntryNameOf(std::span<const uint8_t> title);

}  // namespace vk

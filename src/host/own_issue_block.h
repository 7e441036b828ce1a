#pragma once
// The issue block this program image carries: blank as linked, filled in
// the file by `vkissue build`.

#include <cstdint>
#include <span>

namespace vk::host {

[[nodiscard]] std::span<const uint8_t> OwnIssueBlock();

}  // namespace vk::host

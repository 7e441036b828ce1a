#pragma once
// The archive's compression: DCL implode with the 4,096-byte dictionary, in
// the ASCII literal mode for articles and the binary mode for the rest.

#include <cstdint>
#include <span>
#include <vector>

namespace vk::issue {

enum class PieceCoding { kAscii, kBinary };

std::vector<uint8_t> CompressPiece(std::span<const uint8_t> content, PieceCoding coding);

}  // namespace vk::issue

#pragma once
// The archive's compression: DCL implode with the 4,096-byte dictionary, in
// the ASCII literal mode for articles and the binary mode for the rest.

#include <cstdint>
#include <span>
#include <vector>

namespace vk::issue {

enum class PieceCoding { kAscii, kBinary };

std::vector<uint8_t> CompressPiece(std::span<const uint8_t> content, PieceCoding coding);

// Decodes the stream that starts at `from`; like the program it may read on
// past the stream's end, never past the span. Throws std::runtime_error with
// the decoder's result when the stream is not a complete one.
std::vector<uint8_t> ExplodePiece(std::span<const uint8_t> from);

}  // namespace vk::issue

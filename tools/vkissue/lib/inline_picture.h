#pragma once
// An inline picture as an article's page draws it: u16 width, u16 height
// (little-endian), then width x height palette indices, 0 transparent.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vk::issue {

// What the program's picture buffer holds of a piece.
inline constexpr size_t kPictureBufferRoomBytes = 64'985;

struct InlinePicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  bool operator==(const InlinePicture&) const = default;
};

// Throws std::runtime_error for an empty picture and for one that the
// program cannot hold (w x h must stay below 65,536 and the piece within its buffer).
std::vector<uint8_t> EncodeInlinePicture(const InlinePicture& picture);
InlinePicture DecodeInlinePicture(std::span<const uint8_t> piece);

}  // namespace vk::issue

#pragma once
// The menu background piece: an IFF ILBM file whose body holds 480 rows of
// 640 palette indices, one byte each, stored as they are.

#include <cstdint>
#include <span>
#include <vector>

#include "vkissue/lib/picture.h"

namespace vk::issue {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr size_t kBackgroundPixelsAt = 824;
inline constexpr size_t kBackgroundBytes = kBackgroundPixelsAt + kScreenWidth * kScreenHeight;  // 308,024

// The picture must be 640 x 480; its palette becomes the CMAP chunk.
std::vector<uint8_t> WriteBackgroundIlbm(const IndexedPicture& picture);

// Throws std::runtime_error unless `file` has exactly the layout that the writer makes.
IndexedPicture ReadBackgroundIlbm(std::span<const uint8_t> file);

}  // namespace vk::issue

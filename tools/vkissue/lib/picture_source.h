#pragma once
// Pictures read from the issue's PNG sources, in the form each piece needs.

#include <filesystem>

#include "vkissue/lib/inline_picture.h"
#include "vkissue/lib/picture.h"

namespace vk::issue {

// A full-screen picture: 640 x 480, any colour type; an indexed PNG keeps its
// indices and palette, any other is reduced to 256 colours where needed.
IndexedPicture LoadScreenPicture(const std::filesystem::path& path);

enum class Transparency { kNone, kIndexZero };

// A picture in menu palette indices: an indexed PNG gives its indices
// directly, any other is mapped to the nearest menu colour; with kIndexZero
// pixels of alpha below 128 become 0 and every other pixel a colour from 1 up.
// `width` and `height` of 0 take the PNG's own size. Throws naming the file.
InlinePicture LoadMenuPalettePicture(const std::filesystem::path& path, Transparency transparency,
                                     int width = 0, int height = 0);

}  // namespace vk::issue

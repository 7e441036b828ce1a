#pragma once
// Writing the pictures as PNG files.

#include <filesystem>

#include "grid.h"
#include "quantise.h"

namespace vk::art {

// With the menu palette, so that viewers show the colours the program will.
void WriteMenuIndexed(const std::filesystem::path& path, const IndexedImage& image);
void WritePaletted(const std::filesystem::path& path, const PalettedImage& image);

}  // namespace vk::art

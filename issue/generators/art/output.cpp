/*
 * Writes indexed pictures as PNG files, pairing the cells with either the shared menu palette or
 * the picture's own.
 */
#include "output.h"

#include <vector>

#include "common/png_io.h"
#include "menu_colours.h"

namespace vk::art {

namespace {

// Flattens the palette to three bytes a colour in r, g, b order, widening each component to 8
// bits.
std::vector<uint8_t> PaletteBytes(const std::vector<DacColour>& palette) {
  std::vector<uint8_t> bytes;
  for (const DacColour& c : palette)
    bytes.insert(bytes.end(), {DacTo8Bit(c.r), DacTo8Bit(c.g), DacTo8Bit(c.b)});
  return bytes;
}

void Write(const std::filesystem::path& path, const IndexedImage& image,
           const std::vector<DacColour>& palette) {
  // Lets a job write into an output folder that has no subfolders yet.
  std::filesystem::create_directories(path.parent_path());
  tools::WritePngIndexed(path, image.width, image.height, image.cells, PaletteBytes(palette));
}

}  // namespace

void WriteMenuIndexed(const std::filesystem::path& path, const IndexedImage& image) {
  Write(path, image, MenuColours());
}

void WritePaletted(const std::filesystem::path& path, const PalettedImage& image) {
  Write(path, image.pixels, image.palette);
}

}  // namespace vk::art

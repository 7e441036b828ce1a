/*
 * Unpacks the flat menu palette table into 256 colours and maps pictures onto them, with an
 * optional mask cutting out the transparent pixels.
 */
#include "menu_colours.h"

#include "data/menu_palette.h"

namespace vk::art {

const std::vector<DacColour>& MenuColours() {
  static const std::vector<DacColour> colours = [] {
    std::vector<DacColour> out(256);
    for (size_t i = 0; i < out.size(); ++i) {
      out[i] = {data::kMenuPalette[3 * i], data::kMenuPalette[3 * i + 1], data::kMenuPalette[3 * i + 2]};
    }
    return out;
  }();
  return colours;
}

std::vector<bool> AllMenuColours() {
  std::vector<bool> usable(256, true);
  usable[kTransparent] = false;
  return usable;
}

IndexedImage ToMenuColours(const RgbImage& image, const Mask* keep, const std::vector<bool>& usable,
                           float ditherStrength) {
  IndexedImage out = MapToPalette(image, MenuColours(), usable, ditherStrength);
  if (keep) {
    for (size_t i = 0; i < out.cells.size(); ++i) {
      // Runs after the dithering, so masked-out pixels have already passed their error on to kept
      // neighbours. The mask must match the image in size, as both share the index.
      if (keep->cells[i] < 0.5f) out.cells[i] = kTransparent;
    }
  }
  return out;
}

}  // namespace vk::art

#pragma once
// Reduces a painted picture to the palette of a 256-colour screen. Colours
// are chosen in the DAC's 6 bits a component, since that is all the screen
// shows of them.

#include <array>
#include <cstdint>
#include <vector>

#include "grid.h"

namespace vk::art {

struct DacColour {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
};

struct PalettedImage {
  IndexedImage pixels;
  std::vector<DacColour> palette;  // up to 256 entries
};

struct QuantiseOptions {
  int colours = 256;
  float ditherStrength = 0.75f;  // share of the error diffused to the neighbours
};

PalettedImage Quantise(const RgbImage& image, const QuantiseOptions& options = {});

// Maps every pixel to its nearest entry of a fixed palette, error diffusion as above.
IndexedImage MapToPalette(const RgbImage& image, const std::vector<DacColour>& palette,
                          const std::vector<bool>& usable, float ditherStrength);

// Maps every pixel to its nearest usable entry after a 4 x 4 Bayer offset of
// up to `spread` DAC steps: the ordered dither of the period's small pictures,
// with its regular patterns instead of diffused noise.
IndexedImage MapOrdered(const RgbImage& image, const std::vector<DacColour>& palette,
                        const std::vector<bool>& usable, float spread);

}  // namespace vk::art

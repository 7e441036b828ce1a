#include <array>
#include <string_view>

#include "pictures.h"

namespace vk::art {

namespace {

// Pixel art by letter: '.' stays transparent, every other letter names an index.
template <size_t Rows>
IndexedImage FromArt(const std::array<std::string_view, Rows>& rows, std::string_view letters,
                     std::array<uint8_t, 8> indices) {
  IndexedImage image(16, static_cast<int>(Rows));
  for (size_t y = 0; y < Rows; ++y) {
    for (size_t x = 0; x < rows[y].size() && x < 16; ++x) {
      const size_t k = letters.find(rows[y][x]);
      if (k != std::string_view::npos) image.At(static_cast<int>(x), static_cast<int>(y)) = indices[k];
    }
  }
  return image;
}

}  // namespace

// Tip at the top left; the yellows run from light along the lit edge to dark
// along the outline.
IndexedImage PaintArrowPointer() {
  static constexpr std::array<std::string_view, 16> kArt = {
      "h...............",  //
      "hh..............",  //
      "hah.............",  //
      "habh............",  //
      "habch...........",  //
      "habcdh..........",  //
      "habcdeh.........",  //
      "habcdefh........",  //
      "habcdhhhh.......",  //
      "habhcdh.........",  //
      "hah.hcdh........",  //
      "hh..hcdh........",  //
      "h....hcdh.......",  //
      ".....hhhh.......",  //
      "................",  //
      "..gfedcb........",  //
  };
  return FromArt(kArt, "abcdefgh", {71, 72, 73, 74, 75, 76, 77, 78});
}

// A 3.5-inch diskette: shutter, label and the cut corner (the one clear pixel).
IndexedImage PaintDiskPointer() {
  static constexpr std::array<std::string_view, 16> kArt = {
      "hhhhhhhhhhhhhhh.",  //
      "hfccaaaaaaaaccgh",  //
      "hfccaddddddaccgh",  //
      "hfccaddhhddaccgh",  //
      "hfccaddhhddaccgh",  //
      "hfccaddddddacccg",  //
      "hfcccaaaaaacccch",  //
      "hfcccccccccccceh",  //
      "hfcbbbbbbbbbbceh",  //
      "hfcbaaaaaaaabceh",  //
      "hfcbaeeeeeeabceh",  //
      "hfcbaaaaaaaabceh",  //
      "hfcbaeeeeeeabceh",  //
      "hfcbaaaaaaaabceh",  //
      "hgcbaaaaaaaabceh",  //
      "hhhhhhhhhhhhhhhh",  //
  };
  return FromArt(kArt, "abcdefgh", {16, 18, 21, 23, 25, 27, 29, 31});
}

}  // namespace vk::art

#pragma once
// Texts on full-screen pictures as the program itself draws them: its glyphs
// at 1:1, each ink a palette entry of its own, so that reducing the painting
// to 256 colours never frays them.

#include <string>
#include <string_view>
#include <vector>

#include "glyphs.h"
#include "quantise.h"

namespace vk::art {

// Palette entries that keep the menu palette's colours: the program draws its
// pointer in them over a picture that shows its own palette.
struct MenuEntries {
  int first = 0;
  int count = 0;
};

class ScreenText {
 public:
  explicit ScreenText(const Font& font) : font_(font) {}

  // With a one-pixel black shadow below and to the right, unless told not to.
  void Write(std::string_view utf8, int x, int y, Rgb ink, bool shadow = true);
  // The x at which the text is centred on `centreX`, on whole pixels.
  static int CentredAt(std::string_view utf8, int centreX);

  // The painting in the colours left over, the texts on top.
  PalettedImage Over(const RgbImage& painting, MenuEntries kept = {}) const;

 private:
  struct Text {
    std::string utf8;
    int x;
    int y;
    size_t ink;
  };
  size_t InkOf(Rgb colour);

  const Font& font_;
  std::vector<DacColour> inks_;
  std::vector<Text> texts_;
};

// A gallery picture with its name at the bottom right corner, on a shade
// that keeps it readable over any detail.
PalettedImage WithCaption(RgbImage painting, const Font& font, std::string_view utf8);

}  // namespace vk::art

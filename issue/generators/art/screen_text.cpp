#include "screen_text.h"

#include <algorithm>
#include <cmath>

namespace vk::art {

namespace {

DacColour ToDac(Rgb colour) {
  const auto level = [](float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 63));
  };
  return {level(colour.r), level(colour.g), level(colour.b)};
}

}  // namespace

size_t ScreenText::InkOf(Rgb colour) {
  const DacColour dac = ToDac(colour);
  const auto same = [&](const DacColour& c) { return c.r == dac.r && c.g == dac.g && c.b == dac.b; };
  const auto found = std::find_if(inks_.begin(), inks_.end(), same);
  if (found != inks_.end()) return static_cast<size_t>(found - inks_.begin());
  inks_.push_back(dac);
  return inks_.size() - 1;
}

void ScreenText::Write(std::string_view utf8, int x, int y, Rgb ink, bool shadow) {
  if (shadow) texts_.push_back({std::string(utf8), x + 1, y + 1, InkOf(Rgb{0, 0, 0})});
  texts_.push_back({std::string(utf8), x, y, InkOf(ink)});
}

int ScreenText::CentredAt(std::string_view utf8, int centreX) {
  return centreX - static_cast<int>(Encode(utf8).size()) * Font::kGlyphWidth / 2;
}

PalettedImage ScreenText::Over(const RgbImage& painting) const {
  const int first = 256 - static_cast<int>(inks_.size());
  PalettedImage out = Quantise(painting, {first, 0.75f});
  out.palette.resize(256);
  std::copy(inks_.begin(), inks_.end(), out.palette.begin() + first);
  for (const Text& text : texts_) {
    DrawTextIndexed(out.pixels, font_, text.utf8, text.x, text.y, static_cast<uint8_t>(first + text.ink));
  }
  return out;
}

}  // namespace vk::art

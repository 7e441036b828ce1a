/*
 * Collects texts with their colours and lays them over a painting after it has been reduced to a
 * palette. The inks take the last palette entries and the painting gets what remains, so every
 * Write must come before Over. WithCaption runs the whole sequence for one line of text on a
 * darkened patch.
 */
#include "screen_text.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "menu_colours.h"
#include "paint.h"
#include "shapes.h"

namespace vk::art {

namespace {

DacColour ToDac(Rgb colour) {
  const auto level = [](float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 63));
  };
  return {level(colour.r), level(colour.g), level(colour.b)};
}

}  // namespace

// Compares after the reduction to 6 bits, so inks that look the same on screen share one entry.
size_t ScreenText::InkOf(Rgb colour) {
  const DacColour dac = ToDac(colour);
  const auto same = [&](const DacColour& c) { return c.r == dac.r && c.g == dac.g && c.b == dac.b; };
  const auto found = std::find_if(inks_.begin(), inks_.end(), same);
  if (found != inks_.end()) return static_cast<size_t>(found - inks_.begin());
  inks_.push_back(dac);
  return inks_.size() - 1;
}

void ScreenText::Write(std::string_view utf8, int x, int y, Rgb ink, bool shadow) {
  // Queued before the text itself, since Over draws in order and the ink must cover the shadow.
  if (shadow) texts_.push_back({std::string(utf8), x + 1, y + 1, InkOf(Rgb{0, 0, 0})});
  texts_.push_back({std::string(utf8), x, y, InkOf(ink)});
}

int ScreenText::CentredAt(std::string_view utf8, int centreX) {
  return centreX - static_cast<int>(Encode(utf8).size()) * Font::kGlyphWidth / 2;
}

PalettedImage ScreenText::Over(const RgbImage& painting, MenuEntries kept) const {
  // With two inks and nothing kept, first is 254 and the painting may use entries 0 to 253.
  const int first = 256 - static_cast<int>(inks_.size());
  const PalettedImage art = Quantise(painting, {first - kept.count, 0.75f});
  // The painting's colours move past the kept entries.
  std::array<uint8_t, 256> moved{};
  // With kept entries 10 to 12, colour 9 stays at 9 and colour 10 moves to 13. The kept range must
  // end at or before first, or the inks would overwrite it.
  for (int k = 0; k < first - kept.count; ++k)
    moved[k] = static_cast<uint8_t>(k < kept.first ? k : k + kept.count);
  PalettedImage out{IndexedImage(painting.width, painting.height), std::vector<DacColour>(256)};
  for (size_t i = 0; i < art.pixels.cells.size(); ++i) out.pixels.cells[i] = moved[art.pixels.cells[i]];
  for (size_t k = 0; k < art.palette.size(); ++k) out.palette[moved[k]] = art.palette[k];
  for (int k = kept.first; k < kept.first + kept.count; ++k) out.palette[k] = MenuColours()[k];
  std::copy(inks_.begin(), inks_.end(), out.palette.begin() + first);
  for (const Text& text : texts_) {
    DrawTextIndexed(out.pixels, font_, text.utf8, text.x, text.y, static_cast<uint8_t>(first + text.ink));
  }
  return out;
}

PalettedImage WithCaption(RgbImage painting, const Font& font, std::string_view utf8) {
  const int width = static_cast<int>(Encode(utf8).size()) * Font::kGlyphWidth;
  const int x = painting.width - width - 12, y = painting.height - 26;
  Mask shade(painting.width, painting.height);
  FillBox(shade, {static_cast<float>(x - 8), static_cast<float>(y - 5)},
          {static_cast<float>(x + width + 8), static_cast<float>(y + 20)}, 6);
  // The shade is part of the painting, so it has to go on before Over reduces the colours.
  Paint(painting, Blurred(shade, 6), 0, 0, Rgb{0, 0, 0}, 0.6f);
  ScreenText text(font);
  text.Write(utf8, x, y, Hex(0xF0F4FF));
  return text.Over(painting);
}

}  // namespace vk::art

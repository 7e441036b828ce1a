/*
 * Paints small pictures in full colour beside a coverage mask, then reduces them to indexed pixel
 * art. The painting functions only ever raise the coverage, so their order matters for the colours
 * alone. ToMenuEmblem comes last: it chooses a small set of menu colours, dithers the picture onto
 * them, and uses the coverage to cut out the background and draw the outline before the highlights
 * go on.
 */
#include "emblem.h"

#include <algorithm>
#include <utility>

#include "menu_colours.h"
#include "paint.h"
#include "quantise.h"
#include "shapes.h"

namespace vk::art {

void PaintPlate(Emblem& emblem, Rgb top, Rgb bottom, Rgb rim) {
  const float w = static_cast<float>(emblem.image.width), h = static_cast<float>(emblem.image.height);
  Mask plate(emblem.image.width, emblem.image.height);
  // The inner box sits 2 pixels inside the plate, and that difference is the visible rim. Corner
  // radii are held to a quarter of the height, so a plate 20 pixels high gets 5 instead of 8.
  FillBox(plate, {0.5f, 0.5f}, {w - 0.5f, h - 0.5f}, std::min(8.0f, h / 4));
  Mask inner(emblem.image.width, emblem.image.height);
  FillBox(inner, {2.5f, 2.5f}, {w - 2.5f, h - 2.5f}, std::min(6.0f, h / 4));
  PaintWith(emblem.image, plate, 0, 0,
            [&](int, int y) { return rim * (1.1f - static_cast<float>(y) / h * 0.5f); });
  PaintWith(emblem.image, inner, 0, 0,
            [&](int, int y) { return Mix(top, bottom, static_cast<float>(y) / h); });
  for (size_t i = 0; i < plate.cells.size(); ++i)
    emblem.keep.cells[i] = std::max(emblem.keep.cells[i], plate.cells[i]);
}

void PaintWord(Emblem& emblem, const Font& font, std::string_view utf8, float x, float y,
               const Lettering& style) {
  DrawLettering(emblem.image, font, utf8, x, y, style);
  Mask letters(emblem.image.width, emblem.image.height);
  // The letters are drawn again as a bare shape to obtain coverage. Position and text style must
  // match the painted ones, or the cut-out would slip off the word.
  DrawText(letters, font, utf8, x, y, style.text);
  const Mask body = Grown(letters, style.outlineWidth + 1);
  for (size_t i = 0; i < body.cells.size(); ++i)
    emblem.keep.cells[i] = std::max(emblem.keep.cells[i], body.cells[i]);
}

Lettering ChromeLettering(float scaleX, float scaleY) {
  Lettering style;
  style.text = {scaleX, scaleY, GlyphEdges::kSmooth, 0.5f};
  style.fill = [](float, float v) { return Chrome(v); };
  style.outlineWidth = 1;
  style.outline = Hex(0x04020C);
  style.shadowX = 2;
  style.shadowY = 2;
  style.shadowBlur = 2;
  style.shadowOpacity = 0.7f;
  return style;
}

namespace {

constexpr int kEmblemColours = 16;
constexpr float kDitherSpread = 10;  // DAC steps the Bayer offsets reach over

float Luma(const DacColour& c) {
  return 0.30f * static_cast<float>(c.r) + 0.59f * static_cast<float>(c.g) + 0.11f * static_cast<float>(c.b);
}

// The menu colours nearest to the picture's own sixteen, and black and white
// for the outline and the highlights.
std::vector<bool> OwnColours(const Emblem& emblem) {
  // Uncovered pixels turn black first, so colours that will be cut away do not claim places in the
  // sixteen.
  RgbImage covered = emblem.image;
  for (size_t i = 0; i < covered.cells.size(); ++i) {
    if (emblem.keep.cells[i] < 0.5f) covered.cells[i] = {};
  }
  const std::vector<DacColour> own = Quantise(covered, {kEmblemColours, 0}).palette;
  // A one-row picture serves as the list of wanted colours, with two extra cells for the dark and
  // the white. Several may land on the same menu entry, so fewer colours than cells can come out.
  RgbImage wanted(static_cast<int>(own.size()) + 2, 1);
  for (size_t k = 0; k < own.size(); ++k) {
    wanted.cells[k] =
        Rgb{static_cast<float>(own[k].r), static_cast<float>(own[k].g), static_cast<float>(own[k].b)} *
        (1.0f / 63);
  }
  wanted.cells[own.size()] = Hex(0x080810);
  wanted.cells[own.size() + 1] = Hex(0xFFFFFF);
  std::vector<bool> usable(256, false);
  for (const uint8_t index : MapToPalette(wanted, MenuColours(), AllMenuColours(), 0).cells)
    usable[index] = true;
  return usable;
}

// Index 0 is the transparent one, so it is skipped and can stand for "nothing found yet"; it is
// also the result when no other entry is usable.
uint8_t Extreme(const std::vector<bool>& usable, bool lightest) {
  const std::vector<DacColour>& menu = MenuColours();
  uint8_t best = 0;
  for (size_t k = 1; k < usable.size(); ++k) {
    if (!usable[k]) continue;
    if (best == 0 || (Luma(menu[k]) > Luma(menu[best])) == lightest) best = static_cast<uint8_t>(k);
  }
  return best;
}

// Light from the top left over the whole picture, so that flat surfaces
// break into a dithered ramp as the period's painters shaded them.
RgbImage LitFromTopLeft(const RgbImage& image) {
  RgbImage lit = image;
  FillImage(lit, [&](int x, int y) {
    // Runs from 0 at the top left to nearly 1 at the bottom right, taking the brightness from 1.1
    // down to about 0.8.
    const float t = (static_cast<float>(x) / static_cast<float>(image.width) +
                     static_cast<float>(y) / static_cast<float>(image.height)) /
                    2;
    return Clamped(image.At(x, y) * (1.1f - 0.3f * t));
  });
  return lit;
}

}  // namespace

IndexedImage ToMenuEmblem(const Emblem& emblem) {
  const std::vector<bool> usable = OwnColours(emblem);
  IndexedImage out = MapOrdered(LitFromTopLeft(emblem.image), MenuColours(), usable, kDitherSpread);
  // Positions beyond the picture count as uncovered, so a shape that touches the border still gets
  // its outline there. The test reads the mask and not the output, so pixels already rewritten do
  // not affect their neighbours.
  const auto kept = [&](int x, int y) { return emblem.keep.Contains(x, y) && emblem.keep.At(x, y) >= 0.5f; };
  const uint8_t outline = Extreme(usable, false);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      if (!kept(x, y)) {
        out.At(x, y) = kTransparent;
      } else if (!kept(x - 1, y) || !kept(x + 1, y) || !kept(x, y - 1) || !kept(x, y + 1)) {
        out.At(x, y) = outline;
      }
    }
  }
  // Highlights follow the outline so that they can lie over it, but they never fill a transparent
  // pixel. One with arms = 1 makes a plus of five pixels.
  const uint8_t light = Extreme(usable, true);
  for (const Highlight& h : emblem.highlights) {
    for (int d = -h.arms; d <= h.arms; ++d) {
      for (const auto& [x, y] : {std::pair{h.x + d, h.y}, std::pair{h.x, h.y + d}}) {
        if (out.Contains(x, y) && out.At(x, y) != kTransparent) out.At(x, y) = light;
      }
    }
  }
  return out;
}

}  // namespace vk::art

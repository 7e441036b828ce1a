#include "emblem.h"

#include <algorithm>

#include "menu_colours.h"
#include "paint.h"
#include "shapes.h"

namespace vk::art {

void PaintPlate(Emblem& emblem, Rgb top, Rgb bottom, Rgb rim) {
  const float w = static_cast<float>(emblem.image.width), h = static_cast<float>(emblem.image.height);
  Mask plate(emblem.image.width, emblem.image.height);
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

IndexedImage ToMenuEmblem(const Emblem& emblem) {
  return ToMenuColours(emblem.image, &emblem.keep, AllMenuColours(), 0.5f);
}

}  // namespace vk::art

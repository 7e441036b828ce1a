/*
 * Renders the text once as a coverage mask and paints it in layers from back to front: glow,
 * shadow, outline, fill. The first three use the mask after it has been grown by the outline
 * width, so glow and shadow follow the outlined shape. The helpers choose a starting x and a fill
 * colour for such lettering.
 */
#include "typography.h"

#include <cmath>

#include "paint.h"

namespace vk::art {

void DrawLettering(RgbImage& image, const Font& font, std::string_view utf8, float x, float y,
                   const Lettering& style) {
  const float width = TextWidth(utf8, style.text);
  const float height = Font::kGlyphHeight * style.text.scaleY;
  // Leaves room for blur, growth and shadow offset, which would otherwise be cut off at the mask's
  // edge.
  const int margin = style.outlineWidth + style.shadowBlur + style.glowRadius +
                     std::max(std::abs(style.shadowX), std::abs(style.shadowY)) + 4;
  const int left = static_cast<int>(std::floor(x)) - margin;
  const int top = static_cast<int>(std::floor(y)) - margin;
  Mask letters(static_cast<int>(std::ceil(width)) + 2 * margin + 2,
               static_cast<int>(std::ceil(height)) + 2 * margin + 2);
  // The fraction of x survives: x = 10.5 with a margin of 4 gives left = 6, and the text starts at
  // 4.5 in the mask.
  DrawText(letters, font, utf8, x - static_cast<float>(left), y - static_cast<float>(top), style.text);

  const Mask body = style.outlineWidth > 0 ? Grown(letters, style.outlineWidth) : letters;
  if (style.glowRadius > 0)
    Paint(image, Blurred(body, style.glowRadius), left, top, style.glow, style.glowOpacity);
  if (style.shadowOpacity > 0) {
    const Mask shade = style.shadowBlur > 0 ? Blurred(body, style.shadowBlur) : body;
    Paint(image, shade, left + style.shadowX, top + style.shadowY, style.shadow, style.shadowOpacity);
  }
  if (style.outlineWidth > 0) Paint(image, body, left, top, style.outline);
  PaintWith(image, letters, left, top, [&](int px, int py) {
    return style.fill((static_cast<float>(px) + 0.5f - x) / width,
                      (static_cast<float>(py) + 0.5f - y) / height);
  });
}

float CentredAt(std::string_view utf8, const TextStyle& style, float centreX) {
  // Rounded so that the text starts on a whole pixel: a width of 101 centred on 360 gives 309.5,
  // hence 310.
  return std::round(centreX - TextWidth(utf8, style) / 2);
}

Rgb Chrome(float v) {
  // The close stops at 0.46 and 0.50 make the horizon: near-white gives way to dark brown within
  // 4% of the height.
  static const Gradient chrome{{0.00f, Hex(0x203070)}, {0.18f, Hex(0x6C8CE0)}, {0.46f, Hex(0xF4F8FF)},
                               {0.50f, Hex(0x302018)}, {0.56f, Hex(0x704020)}, {0.80f, Hex(0xE8B070)},
                               {1.00f, Hex(0xFFF0D0)}};
  return chrome(v);
}

}  // namespace vk::art

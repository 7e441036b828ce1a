/*
 * Composes the title picture from back to front: nebula, stars, planet, three pieces of lettering,
 * then one line of small text. The lettering is painted in full colour and reduced with the
 * background, while the small text keeps exact colours of its own.
 */
#include <cmath>

#include "paint.h"
#include "pictures.h"
#include "screen_text.h"
#include "space.h"
#include "typography.h"

namespace vk::art {

PalettedImage PaintTitle(const Font& font) {
  RgbImage image(kScreenWidth, kScreenHeight);
  PaintNebula(image, 11);
  PaintStars(image, 12, 700);
  // The rings reach 2.3 * 150 = 345 pixels from the centre; PaintPlanet clips what falls outside.
  PaintPlanet(image, {470, 360, 150}, 13);

  Lettering logo;
  logo.text = {7, 6, GlyphEdges::kSmooth, 0.5f};
  logo.fill = [](float, float v) { return Chrome(v); };
  logo.outlineWidth = 3;
  logo.outline = Hex(0x06040C);
  logo.shadowX = 6;
  logo.shadowY = 8;
  logo.shadowBlur = 8;
  logo.shadowOpacity = 0.75f;
  DrawLettering(image, font, "VELKOR", 40, 28, logo);

  // Copying the logo carries over its outline colour and shadow opacity.
  Lettering subtitle = logo;
  subtitle.text = {4, 3, GlyphEdges::kSmooth, 0.5f};
  subtitle.fill = [](float, float v) { return Mix(Hex(0xF8FCFF), Hex(0x9AB8F0), v); };
  subtitle.outlineWidth = 2;
  subtitle.shadowX = 4;
  subtitle.shadowY = 5;
  subtitle.shadowBlur = 5;
  DrawLettering(image, font, "DISK NEWS", 48, 140, subtitle);

  Lettering number = logo;
  number.text = {11, 9, GlyphEdges::kSmooth, 0.52f};
  number.fill = [](float, float v) {
    static const Gradient fire{
        {0.0f, Hex(0xFFF8C0)}, {0.35f, Hex(0xFFC040)}, {0.7f, Hex(0xF05010)}, {1.0f, Hex(0x901040)}};
    return fire(v);
  };
  number.glowRadius = 18;
  number.glowOpacity = 0.55f;
  number.glow = Hex(0xFF6020);
  DrawLettering(image, font, "#04", 28, 222, number);

  ScreenText text(font);
  // The ink and its shadow take two entries, leaving 254 for the painting.
  text.Write("Kattints, vagy nyomd meg az Entert!", 40, 448, Hex(0xC8D4FF));
  return text.Over(image);
}

}  // namespace vk::art

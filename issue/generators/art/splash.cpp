#include <cmath>

#include "noise.h"
#include "paint.h"
#include "pictures.h"
#include "shapes.h"
#include "typography.h"

namespace vk::art {

namespace {

struct CopperBar {
  float centreY;
  float halfHeight;
  Rgb colour;
};

// Raster bars: each a band lit brightest along its middle line, the later
// ones in front of the earlier.
void DrawCopperBars(RgbImage& image) {
  static const Rgb kHues[] = {Hex(0xFF3030), Hex(0xFF9020), Hex(0xFFE040), Hex(0x40E060),
                              Hex(0x30C0FF), Hex(0x6050FF), Hex(0xD040E0)};
  std::vector<CopperBar> bars;
  // Frozen mid-swing: evenly spaced above and below the logo's band, each
  // pushed off its place by a wave; two white ones frame the band.
  for (int i = 0; i < 16; ++i) {
    const float phase = static_cast<float>(i) * 0.9f;
    const float y = static_cast<float>(i) * 16.0f + 6 + 5 * std::sin(phase);
    bars.push_back({i < 8 ? y : y + 232, 11, kHues[i % 7]});
  }
  bars.push_back({134, 4, Hex(0xE0E8FF)});
  bars.push_back({346, 4, Hex(0xE0E8FF)});
  FillImage(image, [&](int x, int y) {
    const float fy = static_cast<float>(y);
    Rgb colour = Mix(Hex(0x02020A), Hex(0x0A0620), std::abs(fy - 240) / 240);
    for (const CopperBar& bar : bars) {
      const float t = std::abs(fy - bar.centreY) / bar.halfHeight;
      if (t >= 1) continue;
      const float light = std::pow(std::cos(t * 1.5707964f), 0.8f);
      const Rgb lit = Mix(bar.colour * light, Rgb{1, 1, 1}, std::pow(light, 6.0f) * 0.7f);
      colour = Mix(colour, lit, Smoothstep(1.0f, 0.85f, t));
    }
    // Scan lines, as on the screens the bars come from.
    return colour * ((y % 2) ? 0.82f : 1.0f) * (0.9f + 0.1f * std::sin(static_cast<float>(x) * 0.01f));
  });
}

// Stars in the calm band, a few of them with glints.
void DrawStars(RgbImage& image) {
  Random random(404);
  Mask dots(image.width, image.height);
  Mask glints(image.width, image.height);
  for (int i = 0; i < 140; ++i) {
    const Vec2 at{random.Between(4, 636), random.Between(142, 338)};
    const float size = random.Uniform();
    FillCircle(dots, at, 0.4f + size * 0.8f);
    if (size > 0.93f) {
      DrawLine(glints, at - Vec2{9, 0}, at + Vec2{9, 0}, 1.0f);
      DrawLine(glints, at - Vec2{0, 7}, at + Vec2{0, 7}, 1.0f);
    }
  }
  Paint(image, Blurred(glints, 2), 0, 0, Hex(0xC0D0FF), 0.9f);
  Paint(image, dots, 0, 0, Hex(0xF0F4FF));
}

}  // namespace

PalettedImage PaintSplash(const Font& font) {
  RgbImage image(kScreenWidth, kScreenHeight);
  DrawCopperBars(image);
  DrawStars(image);

  Lettering logo;
  logo.text = {9, 8, GlyphEdges::kSmooth, 0.5f};
  logo.fill = [](float, float v) { return Chrome(v); };
  logo.outlineWidth = 3;
  logo.outline = Hex(0x080410);
  logo.shadowX = 8;
  logo.shadowY = 10;
  logo.shadowBlur = 8;
  logo.shadowOpacity = 0.8f;
  DrawLettering(image, font, "VELKOR", CentredAt("VELKOR", logo.text, 320), 150, logo);

  Lettering line;
  line.text = {3, 3, GlyphEdges::kSmooth, 0.5f};
  line.fill = [](float, float v) { return Mix(Hex(0xFFFFFF), Hex(0xFFC060), v); };
  line.outlineWidth = 2;
  line.outline = Hex(0x100818);
  line.shadowX = 4;
  line.shadowY = 4;
  line.shadowBlur = 4;
  line.shadowOpacity = 0.7f;
  DrawLettering(image, font, "DISK NEWS#04", CentredAt("DISK NEWS#04", line.text, 320), 286, line);
  return Quantise(image);
}

}  // namespace vk::art

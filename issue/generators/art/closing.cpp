#include <cmath>

#include "noise.h"
#include "paint.h"
#include "pictures.h"
#include "screen_text.h"
#include "shapes.h"
#include "typography.h"

namespace vk::art {

namespace {

constexpr float kHorizon = 300;
constexpr float kSunX = 320, kSunY = 250, kSunRadius = 110;

Rgb Sky(float y) {
  static const Gradient sky{
      {0.0f, Hex(0x050218)}, {0.45f, Hex(0x2A0A50)}, {0.8f, Hex(0x9A2070)}, {1.0f, Hex(0xFF7040)}};
  return sky(y / kHorizon);
}

// The setting sun, cut by the bands that widen towards the horizon.
float SunCover(float x, float y) {
  const float inside = std::clamp(kSunRadius + 0.5f - std::hypot(x - kSunX, y - kSunY), 0.0f, 1.0f);
  if (y < kSunY - 20) return inside;
  const float band = std::fmod(y - (kSunY - 20), 18.0f);
  const float gap = 2 + (y - kSunY + 20) / 14;
  return band < gap ? 0.0f : inside;
}

// A glowing grid on the plain below the horizon, seen from one unit above it:
// rows every half unit away, columns every quarter unit across.
Rgb Plain(float x, float y) {
  const float below = y - kHorizon + 0.5f;
  const float depth = 400 / below;
  const float rows = depth / 0.5f, columns = (x - 320) / below * 4;
  // Each line about a pixel wide: its width in grid units is how far one pixel reaches.
  const auto line = [](float v, float width) {
    const float d = std::abs(v - std::round(v));
    return std::clamp(1.0f - d / width, 0.0f, 1.0f) * std::min(1.0f, 0.5f / width);
  };
  const float lit = std::max(line(rows, 800 / (below * below)), line(columns, std::max(0.04f, 4 / below)));
  const float fade = std::exp(-depth / 40);
  const Rgb ground = Mix(Hex(0x10041C), Hex(0x300A40), fade);
  return ground + Hex(0xFF40C0) * (lit * (0.25f + fade)) + Hex(0xFF8040) * ((1 - fade) * 0.12f);
}

}  // namespace

// The sun going down behind the hills of a glowing plain: the issue is over.
PalettedImage PaintClosing(const Font& font) {
  RgbImage image(kScreenWidth, kScreenHeight);
  FillImage(image, [](int x, int y) {
    Rgb sum;
    for (int s = 0; s < 4; ++s) {
      const float fx = static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s % 2);
      const float fy = static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s / 2);
      if (fy >= kHorizon) {
        sum = sum + Plain(fx, fy);
        continue;
      }
      static const Gradient sun{{0.0f, Hex(0xFFF080)}, {1.0f, Hex(0xFF3080)}};
      const Rgb sunColour = sun((fy - (kSunY - kSunRadius)) / (2 * kSunRadius));
      sum = sum + Mix(Sky(fy), sunColour, SunCover(fx, fy));
    }
    return sum * 0.25f;
  });
  Mask stars(kScreenWidth, kScreenHeight);
  Random random(808);
  for (int i = 0; i < 180; ++i) {
    const Vec2 at{random.Between(0, 640), random.Between(0, 200)};
    if (std::hypot(at.x - kSunX, at.y - kSunY) > kSunRadius + 10)
      FillCircle(stars, at, 0.4f + random.Uniform());
  }
  Paint(image, stars, 0, 0, Hex(0xFFE8FF), 0.8f);
  // Hills in front of the sun, their ridges lit from behind.
  for (int x = 0; x < kScreenWidth; ++x) {
    const float fx = static_cast<float>(x);
    const float ridge =
        kHorizon - 8 -
        60 * FractalNoise(fx / 140, 0.5f, 4, 0.5f, 31) * (0.4f + 0.6f * std::abs(fx - 320) / 320);
    for (int y = static_cast<int>(ridge); y < static_cast<int>(kHorizon); ++y) {
      const float below = static_cast<float>(y) - ridge;
      image.At(x, y) = below < 1.5f ? Hex(0xFF90A0) : Mix(Hex(0x300838), Hex(0x12041C), below / 60);
    }
  }
  const RgbImage glow = Blurred(image, 10);
  for (size_t i = 0; i < image.cells.size(); ++i)
    image.cells[i] = Clamped(image.cells[i] + glow.cells[i] * 0.25f);

  Lettering farewell;
  farewell.text = {6, 5, GlyphEdges::kSmooth, 0.5f};
  farewell.fill = [](float, float v) { return Chrome(v); };
  farewell.outlineWidth = 3;
  farewell.outline = Hex(0x100418);
  farewell.shadowX = 6;
  farewell.shadowY = 8;
  farewell.shadowBlur = 8;
  farewell.shadowOpacity = 0.75f;
  DrawLettering(image, font, "VISZLÁT!", CentredAt("VISZLÁT!", farewell.text, 320), 24, farewell);

  ScreenText text(font);
  const std::string_view until = "a következő számig:";
  const std::string_view issue = "VELKOR DISK NEWS#05";
  text.Write(until, ScreenText::CentredAt(until, 320), 114, Hex(0xFFE0F0));
  text.Write(issue, ScreenText::CentredAt(issue, 320), 132, Hex(0xFFE060));
  return text.Over(image);
}

}  // namespace vk::art

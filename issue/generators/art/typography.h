#pragma once
// Display lettering in the program's font: scaled glyphs with a fill, an
// outline and a shadow, for the logos and captions of the pictures.

#include <functional>
#include <string_view>

#include "glyphs.h"
#include "grid.h"

namespace vk::art {

struct Lettering {
  TextStyle text;
  // Fill colour by position inside the text's box, u across and v down, 0..1.
  std::function<Rgb(float u, float v)> fill = [](float, float) { return Rgb{1, 1, 1}; };
  int outlineWidth = 0;
  Rgb outline{0, 0, 0};
  int shadowX = 0;
  int shadowY = 0;
  int shadowBlur = 0;
  float shadowOpacity = 0;
  Rgb shadow{0, 0, 0};
  int glowRadius = 0;
  float glowOpacity = 0;
  Rgb glow{1, 1, 1};
};

void DrawLettering(RgbImage& image, const Font& font, std::string_view utf8, float x, float y,
                   const Lettering& style);
// The x at which the text is centred on `centreX`.
float CentredAt(std::string_view utf8, const TextStyle& style, float centreX);

// Chrome: sky above a dark horizon, warm earth below.
Rgb Chrome(float v);

}  // namespace vk::art

#pragma once
// The small pictures that articles place beside their text: painted in full
// colour with a coverage of their own, then put into the menu palette with
// everything outside that coverage left transparent (index 0).

#include <string_view>

#include "glyphs.h"
#include "grid.h"
#include "typography.h"

namespace vk::art {

struct Emblem {
  Emblem(int width, int height) : image(width, height), keep(width, height) {}
  RgbImage image;
  Mask keep;
};

// A rounded plate over the whole picture, lit from the top, with a rim.
void PaintPlate(Emblem& emblem, Rgb top, Rgb bottom, Rgb rim);
// Lettering whose outline and shadow also count as covered.
void PaintWord(Emblem& emblem, const Font& font, std::string_view utf8, float x, float y,
               const Lettering& style);
// Chrome lettering in the program's font, `scale` times its size.
Lettering ChromeLettering(float scaleX, float scaleY);

IndexedImage ToMenuEmblem(const Emblem& emblem);

}  // namespace vk::art

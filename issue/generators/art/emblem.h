#pragma once
// The small pictures that articles place beside their text: painted in full
// colour with a coverage of their own, then finished as the period's pixel
// art in the menu palette: sixteen colours of their own, ordered dither, a
// dark outline round what is covered, and highlights set pixel by pixel.
// Everything outside the coverage is transparent (index 0).

#include <string_view>
#include <vector>

#include "glyphs.h"
#include "grid.h"
#include "typography.h"

namespace vk::art {

// A glint put in by hand: one pixel of the picture's lightest colour, with
// `arms` pixels of it up, down, left and right for a sparkle.
struct Highlight {
  int x = 0;
  int y = 0;
  int arms = 0;
};

struct Emblem {
  Emblem(int width, int height) : image(width, height), keep(width, height) {}
  RgbImage image;
  Mask keep;
  std::vector<Highlight> highlights;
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

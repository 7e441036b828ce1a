#pragma once
// Text in the program's own 8 x 16 font and character set.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "grid.h"

namespace vk::art {

class Font {
 public:
  static constexpr int kGlyphWidth = 8;
  static constexpr int kGlyphHeight = 16;

  // Throws std::runtime_error when the file is not a 4,096-byte font.
  static Font Load(const std::filesystem::path& path);

  bool Lit(uint8_t code, int column, int row) const;

 private:
  std::array<uint8_t, 4096> bitmaps_{};
};

// UTF-8 text in the program's character set; throws for a letter it lacks.
std::vector<uint8_t> Encode(std::string_view utf8);

enum class GlyphEdges {
  kBlocky,  // every font pixel a square
  kSmooth,  // outlines rounded between the font pixels
};

struct TextStyle {
  float scaleX = 1;
  float scaleY = 1;
  GlyphEdges edges = GlyphEdges::kBlocky;
  float weight = 0.5f;  // smooth edges only: higher is bolder
};

// Width in pixels of the text drawn in that style.
float TextWidth(std::string_view utf8, const TextStyle& style);

// Adds the coverage of the text, its top left cell corner at (x, y).
void DrawText(Mask& mask, const Font& font, std::string_view utf8, float x, float y, const TextStyle& style);

// The text as the program draws it: its glyphs at 1:1, lit pixels in one index.
void DrawTextIndexed(IndexedImage& image, const Font& font, std::string_view utf8, int x, int y,
                     uint8_t index);

}  // namespace vk::art

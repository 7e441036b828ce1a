/*
 * Turns UTF-8 text into one-byte glyph codes and draws those from a bitmap font of one bit a
 * pixel. Measuring and both ways of drawing go through Encode, so they agree on the number of
 * glyphs and throw on the same unknown characters. DrawText writes scaled coverage into a mask,
 * while DrawTextIndexed stamps a palette index at the font's own size.
 */
#include "glyphs.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vk::art {

namespace {

// Pairs a character with its place in the font. A character outside printable ASCII needs an entry
// here before any text can use it.
struct Letter {
  char32_t codePoint;
  uint8_t code;
};

// The letters outside ASCII that the pictures write.
constexpr Letter kLetters[] = {
    {U'é', 0x82}, {U'á', 0xA0}, {U'í', 0xA1}, {U'ó', 0xA2}, {U'ú', 0xA3}, {U'ö', 0x94}, {U'ü', 0x81},
    {U'É', 0x90}, {U'Ö', 0x99}, {U'Ü', 0x9A}, {U'Í', 0x8D}, {U'Á', 0x8F}, {U'ő', 0x93}, {U'Ó', 0x95},
    {U'ű', 0x96}, {U'Ú', 0x97}, {U'Ű', 0x9D}, {U'Ő', 0xA4}, {U'·', 0xFA}, {U'♪', 0x0D}, {U'♫', 0x0E},
    {U'►', 0x10}, {U'◄', 0x11}, {U'■', 0xFE}, {U'─', 0xC4}, {U'•', 0x07}, {U'♥', 0x03}, {U'☺', 0x01},
};

// Reads one character and moves `at` past it. The lead byte tells how many bytes follow, each
// adding six bits: 'ő' is C5 91, so 0x05 << 6 | 0x11 gives 0x151. A sequence cut short by the end
// of the text throws from at().
char32_t NextCodePoint(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text.at(i)); };
  const unsigned char lead = byte(at);
  int extra = 0;
  char32_t value = lead;
  if (lead >= 0xF0) {
    extra = 3;
    value = lead & 0x07;
  } else if (lead >= 0xE0) {
    extra = 2;
    value = lead & 0x0F;
  } else if (lead >= 0xC0) {
    extra = 1;
    value = lead & 0x1F;
  }
  for (int i = 1; i <= extra; ++i) value = (value << 6) | (byte(at + i) & 0x3F);
  at += 1 + extra;
  return value;
}

}  // namespace

Font Font::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Font font;
  // A file that cannot be opened and one of the wrong length both end here, so a returned font
  // always has its full 4096 bytes.
  if (!in || bytes.size() != font.bitmaps_.size()) {
    throw std::runtime_error(path.string() + ": not a font of 256 glyphs of 16 bytes");
  }
  std::transform(bytes.begin(), bytes.end(), font.bitmaps_.begin(),
                 [](char c) { return static_cast<uint8_t>(c); });
  return font;
}

bool Font::Lit(uint8_t code, int column, int row) const {
  // Smooth drawing samples one font pixel past the glyph's edges and relies on those reading as
  // unlit.
  if (column < 0 || row < 0 || column >= kGlyphWidth || row >= kGlyphHeight) return false;
  // Bit 7 is the leftmost column. Row 3 of code 65 is byte 65 * 16 + 3 = 1043.
  return (bitmaps_[code * kGlyphHeight + row] >> (7 - column)) & 1;
}

std::vector<uint8_t> Encode(std::string_view utf8) {
  std::vector<uint8_t> codes;
  for (size_t at = 0; at < utf8.size();) {
    const char32_t c = NextCodePoint(utf8, at);
    // Control characters fall through to the table search, so a line break in the text throws
    // instead of starting a new line.
    if (c >= 0x20 && c < 0x7F) {
      codes.push_back(static_cast<uint8_t>(c));
      continue;
    }
    const auto* found = std::find_if(std::begin(kLetters), std::end(kLetters),
                                     [c](const Letter& l) { return l.codePoint == c; });
    if (found == std::end(kLetters)) {
      throw std::runtime_error("no glyph for U+" + std::to_string(static_cast<uint32_t>(c)));
    }
    codes.push_back(found->code);
  }
  return codes;
}

float TextWidth(std::string_view utf8, const TextStyle& style) {
  // Counts glyphs and not bytes: two accented letters at scaleX 2 measure 2 * 8 * 2 = 32, though
  // they take four bytes.
  return static_cast<float>(Encode(utf8).size()) * Font::kGlyphWidth * style.scaleX;
}

void DrawText(Mask& mask, const Font& font, std::string_view utf8, float x, float y, const TextStyle& style) {
  const std::vector<uint8_t> codes = Encode(utf8);
  const float width = Font::kGlyphWidth * style.scaleX;
  const float height = Font::kGlyphHeight * style.scaleY;
  for (size_t i = 0; i < codes.size(); ++i) {
    const float left = x + static_cast<float>(i) * width;
    // The box reaches a pixel beyond the glyph for its soft edge and is clipped to the mask, so
    // text may lie partly or wholly outside.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)) - 1);
    const int x1 = std::min(mask.width, static_cast<int>(std::ceil(left + width)) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(y)) - 1);
    const int y1 = std::min(mask.height, static_cast<int>(std::ceil(y + height)) + 1);
    const auto lit = [&](int c, int r) { return font.Lit(codes[i], c, r) ? 1.0f : 0.0f; };
    for (int py = y0; py < y1; ++py) {
      for (int px = x0; px < x1; ++px) {
        // Position in font pixels, measured from the glyph's corner.
        const float u = (static_cast<float>(px) + 0.5f - left) / style.scaleX;
        const float v = (static_cast<float>(py) + 0.5f - y) / style.scaleY;
        float cover;
        if (style.edges == GlyphEdges::kBlocky) {
          cover = lit(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
        } else {
          // Bilinear between pixel centres, cut at a level: rounds the steps of
          // diagonals, keeps straight strokes straight.
          const float fu = u - 0.5f;
          const float fv = v - 0.5f;
          // Floor, not a cast, because left of the first pixel centre the column must become -1
          // and not 0.
          const int c = static_cast<int>(std::floor(fu));
          const int r = static_cast<int>(std::floor(fv));
          const float tu = fu - static_cast<float>(c);
          const float tv = fv - static_cast<float>(r);
          const float top = lit(c, r) * (1 - tu) + lit(c + 1, r) * tu;
          const float bottom = lit(c, r + 1) * (1 - tu) + lit(c + 1, r + 1) * tu;
          const float level = top * (1 - tv) + bottom * tv;
          // Half a mask pixel in font units, so the edge fades over about one pixel. At scales 6
          // and 5 it is 0.1, and a weight of 0.5 then fades between levels 0.4 and 0.6. More
          // weight lowers the cut and thickens the strokes.
          const float edge = 0.5f / std::min(style.scaleX, style.scaleY);
          cover = Smoothstep(1.0f - style.weight - edge, 1.0f - style.weight + edge, level);
        }
        float& cell = mask.At(px, py);
        // Neighbouring glyph boxes overlap, and keeping the larger value stops one glyph from
        // wiping out the edge of another.
        cell = std::max(cell, cover);
      }
    }
  }
}

void DrawTextIndexed(IndexedImage& image, const Font& font, std::string_view utf8, int x, int y,
                     uint8_t index) {
  const std::vector<uint8_t> codes = Encode(utf8);
  for (size_t i = 0; i < codes.size(); ++i) {
    for (int r = 0; r < Font::kGlyphHeight; ++r) {
      for (int c = 0; c < Font::kGlyphWidth; ++c) {
        const int px = x + static_cast<int>(i) * Font::kGlyphWidth + c;
        // Unlit pixels are left alone, so the background shows through, and parts beyond the image
        // are dropped.
        if (font.Lit(codes[i], c, r) && image.Contains(px, y + r)) image.At(px, y + r) = index;
      }
    }
  }
}

}  // namespace vk::art

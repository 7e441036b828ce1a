#pragma once
// PC screen fonts (PSF1 and PSF2, plain or gzipped) of 8 x 16 glyphs with
// their Unicode tables: where the font generator finds its glyphs.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace vk::fontgen {

inline constexpr size_t kGlyphBytes = 16;  // one byte a row, 16 rows
using Glyph = std::array<uint8_t, kGlyphBytes>;

class PsfFont {
 public:
  // Throws std::runtime_error when the bytes are no 8 x 16 PSF font with a
  // Unicode table.
  static PsfFont Parse(std::span<const uint8_t> bytes);
  static PsfFont Load(const std::filesystem::path& path);

  // The glyph that the Unicode table gives for `codePoint`.
  [[nodiscard]] std::optional<Glyph> Find(char32_t codePoint) const;

 private:
  std::vector<Glyph> glyphs_;
  std::unordered_map<char32_t, size_t> glyphOf_;
};

// The whole content of a file, gunzipped when it is gzipped.
std::vector<uint8_t> ReadMaybeGzipped(const std::filesystem::path& path);

}  // namespace vk::fontgen

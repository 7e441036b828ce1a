#pragma once
// Builds a 256-glyph 8 x 16 font (4,096 bytes, glyph by glyph, a byte a row)
// for a character set: its map names the Unicode code point each code shows,
// an overlay may draw codes of its own, and the fonts are searched in order.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "psf_font.h"

namespace vk::fontgen {

inline constexpr size_t kCodes = 256;
inline constexpr size_t kFontBytes = kCodes * kGlyphBytes;

using CodeMap = std::array<std::optional<char32_t>, kCodes>;
using Overlay = std::array<std::optional<Glyph>, kCodes>;
using FontBytes = std::array<uint8_t, kFontBytes>;

// Map lines: a code (hex, "8D" or "0x8D") and a code point ("U+0150" or
// "0x150"). Overlay lines: a code and 16 bytes in hex, top row first, as
// separate pairs or one run of 32 digits. In both, '#' starts a comment and
// a code may appear once. Throws std::runtime_error naming the line.
CodeMap ParseCodeMap(std::string_view text);
Overlay ParseOverlay(std::string_view text);

// Every code takes its overlay glyph, else the glyph of its code point in the
// first font that has one. Throws std::runtime_error listing the codes that
// neither supplies.
FontBytes BuildFont(const CodeMap& map, const Overlay& overlay, std::span<const PsfFont> fonts);

// A C++ source that defines `symbol` (qualified names make namespaces) as an
// `extern const std::array<std::uint8_t, 4096>`.
std::string CppSource(const FontBytes& font, std::string_view symbol);

}  // namespace vk::fontgen

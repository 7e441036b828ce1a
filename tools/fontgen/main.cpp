// fontgen: builds a 256-glyph 8 x 16 font for a character set from PSF
// console fonts, as a C++ source or as raw bytes.

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "font_builder.h"
#include "psf_font.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot open");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const char* bytes, size_t count) {
  // Binary mode keeps the raw font bytes from being changed by newline translation; an earlier
  // file of the same name is emptied.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes, static_cast<std::streamsize>(count));
  // Closing flushes what is still buffered, so the test that follows also catches a write that
  // fails only at the end, such as on a full disk.
  out.close();
  if (!out) throw std::runtime_error(path + ": cannot write");
}

}  // namespace

// The font is built wholly in memory before the output file is opened, so an error in the map, the
// overlay or a font leaves an earlier output file untouched. Errors thrown on the way are printed
// and give exit status 1.
int main(int argc, char** argv) {
  CLI::App app(
      "Builds a 256-glyph 8 x 16 font (4,096 bytes: glyph after glyph, one byte a row, top row first,\n"
      "bit 7 the leftmost pixel) for a character set.\n\n"
      "MAP names, for each code 00..FF, the Unicode code point whose glyph it shows: one\n"
      "'CODE CODEPOINT' pair a line, e.g. '8D U+00CD' ('0x' prefixes allowed, '#' starts a comment).\n"
      "OVERLAY optionally draws codes itself: 'CODE' and 16 hex bytes, e.g.\n"
      "'B0 00 00 18 3C 7E FF ...' (or the 32 digits in one run). An overlay glyph wins over the map.\n"
      "Every code must get a glyph from the overlay or from the first FONT (PSF1 or PSF2, 8 x 16,\n"
      "with a Unicode table, plain or gzipped) that has its code point; otherwise fontgen fails\n"
      "and lists the codes.",
      "fontgen");
  std::string mapPath;
  std::string overlayPath;
  std::string format = "cpp";
  std::string symbol;
  std::string outputPath;
  std::vector<std::string> fontPaths;
  app.add_option("--map", mapPath, "the character set's code -> code point map")->required();
  app.add_option("--overlay", overlayPath, "glyphs drawn by hand, by code");
  app.add_option("--format", format, "cpp: a C++ source defining SYMBOL; bin: the raw 4,096 bytes")
      ->check(CLI::IsMember({"cpp", "bin"}));
  app.add_option("--symbol", symbol,
                 "with --format cpp: the qualified name to define as\n"
                 "extern const std::array<std::uint8_t, 4096>, e.g. vk::platform::kTextModeFont");
  app.add_option("--output,-o", outputPath, "the file to write")->required();
  app.add_option("fonts", fontPaths, "the fonts to take glyphs from, searched in this order")->required();
  // This macro returns from main itself, with CLI11's exit code, after --help or a command line
  // that does not parse.
  CLI11_PARSE(app, argc, argv);

  try {
    // Checked by hand because the symbol is needed for one format only; the option cannot simply
    // be marked as required.
    if (format == "cpp" && symbol.empty()) throw std::runtime_error("--format cpp needs --symbol");
    const auto map = vk::fontgen::ParseCodeMap(ReadText(mapPath));
    // Starts with no glyph for any code, so without --overlay every code depends on the map and
    // the fonts.
    vk::fontgen::Overlay overlay{};
    if (!overlayPath.empty()) overlay = vk::fontgen::ParseOverlay(ReadText(overlayPath));
    std::vector<vk::fontgen::PsfFont> fonts;
    // The command line's order is kept, because BuildFont takes a glyph from the first font that
    // has it.
    for (const auto& path : fontPaths) fonts.push_back(vk::fontgen::PsfFont::Load(path));
    const auto font = vk::fontgen::BuildFont(map, overlay, fonts);
    if (format == "cpp") {
      const std::string source = vk::fontgen::CppSource(font, symbol);
      WriteFile(outputPath, source.data(), source.size());
    } else {
      // The array holds single bytes, so its size is also the byte count of the file: 4,096.
      WriteFile(outputPath, reinterpret_cast<const char*>(font.data()), font.size());
    }
  } catch (const std::exception& e) {
    std::cerr << "fontgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

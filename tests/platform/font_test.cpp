// The font generator's inputs (PSF fonts, the code map, the overlay) and the
// text-mode font it builds.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "font_builder.h"
#include "platform/card/text_font.h"
#include "platform/cp437.h"
#include "psf_font.h"

namespace vk {
namespace {

using fontgen::Glyph;

Glyph Filled(uint8_t v) {
  Glyph g;
  g.fill(v);
  return g;
}

void Append(std::vector<uint8_t>& out, const Glyph& g) {
  out.insert(out.end(), g.begin(), g.end());
}
// Low byte first, as PSF stores its numbers: 0x263A goes out as 3A 26.
void Append16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Append32(std::vector<uint8_t>& out, uint32_t v) {
  Append16(out, static_cast<uint16_t>(v));
  Append16(out, static_cast<uint16_t>(v >> 16));
}

// A 256-glyph PSF1 font: glyph g filled with g, glyph 1 named U+263A and
// (inside a sequence) U+0041 U+0301; glyph 2 named 'A'.
std::vector<uint8_t> Psf1() {
  std::vector<uint8_t> f = {0x36, 0x04, 0x02, 16};
  for (int g = 0; g < 256; ++g) Append(f, Filled(static_cast<uint8_t>(g)));
  // Table entries carry no glyph number; their order gives it. Even an unnamed glyph needs its
  // 0xFFFF, or later names would slide to the wrong glyphs.
  for (int g = 0; g < 256; ++g) {
    if (g == 1) {
      Append16(f, 0x263A);
      // 0xFFFE opens a sequence: the code points up to 0xFFFF form one combined character, so this
      // 0x0041 is no plain 'A'.
      Append16(f, 0xFFFE);
      Append16(f, 0x0041);
      Append16(f, 0x0301);
    }
    if (g == 2) Append16(f, 'A');
    Append16(f, 0xFFFF);
  }
  return f;
}

// A 2-glyph PSF2 font with a UTF-8 table: glyph 0 is U+0150, glyph 1 'A'.
std::vector<uint8_t> Psf2() {
  std::vector<uint8_t> f = {0x72, 0xB5, 0x4A, 0x86};
  // Version 0, header size 32, flag 1 for the Unicode table, 2 glyphs of 16 bytes each, height 16,
  // width 8.
  for (const uint32_t v : {0u, 32u, 1u, 2u, 16u, 16u, 8u}) Append32(f, v);
  Append(f, Filled(0xA0));
  Append(f, Filled(0xA1));
  // C5 90 is U+0150 in UTF-8, and 0xFF closes each glyph's entry.
  f.insert(f.end(), {0xC5, 0x90, 0xFF, 'A', 0xFF});
  return f;
}

TEST(PsfFont, ReadsBothVersionsAndTheirUnicodeTables) {
  const auto one = fontgen::PsfFont::Parse(Psf1());
  EXPECT_EQ(one.Find(0x263A), Filled(1));
  EXPECT_EQ(one.Find('A'), Filled(2));  // the sequence naming glyph 1 does not count
  EXPECT_FALSE(one.Find(0x0301).has_value());
  const auto two = fontgen::PsfFont::Parse(Psf2());
  EXPECT_EQ(two.Find(0x0150), Filled(0xA0));
  EXPECT_EQ(two.Find('A'), Filled(0xA1));
}

TEST(PsfFont, RejectsWhatIsNoUsableFont) {
  auto wide = Psf2();
  // Byte 28 is the low byte of the width: four magic bytes and six 4-byte fields lie before it.
  wide[28] = 9;  // 9 pixels wide
  EXPECT_THROW(fontgen::PsfFont::Parse(wide), std::runtime_error);
  auto noTable = Psf1();
  noTable[2] = 0x00;
  EXPECT_THROW(fontgen::PsfFont::Parse(noTable), std::runtime_error);
  auto truncated = Psf1();
  // Header and glyphs take 4 + 256 * 16 = 4,100 bytes, so 600 ends inside glyph 37.
  truncated.resize(600);
  EXPECT_THROW(fontgen::PsfFont::Parse(truncated), std::runtime_error);
  EXPECT_THROW(fontgen::PsfFont::Parse(std::vector<uint8_t>{1, 2, 3, 4}), std::runtime_error);
}

TEST(FontBuilder, OverlayWinsThenFontsInOrderAndMissingCodesAreListed) {
  // Both fonts have 'A' but with different bytes, A1 here and 02 in the second, so the result
  // shows which one was asked first.
  const std::vector<fontgen::PsfFont> fonts = {fontgen::PsfFont::Parse(Psf2()),
                                               fontgen::PsfFont::Parse(Psf1())};
  auto codes = fontgen::ParseCodeMap("# test\n0x00 U+0041\n01 0x263a  # comment\n02 U+0150\n");
  // Code 02 is also mapped to U+0150, which the first font draws as A0 bytes. The overlay's
  // different bytes make its precedence visible.
  const auto overlay = fontgen::ParseOverlay("02 00112233445566778899AABBCCDDEEFF\n");
  try {
    fontgen::BuildFont(codes, overlay, fonts);
    FAIL() << "codes 03..FF have no glyph";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(" 03 (unmapped)"), std::string::npos);
    EXPECT_EQ(std::string(e.what()).find(" 02 "), std::string::npos);
  }
  for (int code = 3; code < 256; ++code) codes[code] = U'A';
  // The result holds 16 bytes a code, so code n starts at n * 16 and byte 47 ends code 02.
  const auto font = fontgen::BuildFont(codes, overlay, fonts);
  EXPECT_EQ(font[0], 0xA1);        // 'A' from the first font that has it
  EXPECT_EQ(font[16], 0x01);       // U+263A only in the second
  EXPECT_EQ(font[32 + 15], 0xFF);  // the overlay, not U+0150
}

TEST(FontBuilder, ParseErrorsNameTheLine) {
  // Turns the exception into its text. A parse that throws nothing yields "no error", which
  // matches none of the expected messages.
  const auto message = [](auto parse) {
    try {
      parse();
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([] { fontgen::ParseCodeMap("41 U+0041\n\n41 U+0042\n"); }),
            "map line 3: code given twice");
  EXPECT_EQ(message([] { fontgen::ParseCodeMap("100 U+0041\n"); }), "map line 1: bad code '100'");
  EXPECT_EQ(message([] { fontgen::ParseCodeMap("41 U+ZZ\n"); }), "map line 1: bad code point 'U+ZZ'");
  EXPECT_EQ(message([] { fontgen::ParseOverlay("41 00 11\n"); }),
            "overlay line 1: expected 16 bytes of glyph");
}

TEST(FontBuilder, CppSourceDefinesTheQualifiedSymbol) {
  fontgen::FontBytes font{};
  // Byte 4095 is row 15 of code 255 (255 * 16 + 15), so its value must end the source row labelled
  // FFh.
  font[4095] = 0xAB;
  const std::string source = fontgen::CppSource(font, "vk::data::kFont");
  EXPECT_NE(source.find("namespace vk::data {"), std::string::npos);
  // A const at namespace scope is local to its source file unless declared extern; without this
  // line other files could not link to the table.
  EXPECT_NE(source.find("extern const std::array<std::uint8_t, 4096> kFont;"), std::string::npos);
  EXPECT_NE(source.find("0xAB,  // FFh"), std::string::npos);
}

TEST(TextModeFont, IsCodePage437FromTheConsoleFont) {
  std::ifstream in(VK_CP437_MAP);
  const auto map = fontgen::ParseCodeMap(std::string(std::istreambuf_iterator<char>(in), {}));
  const auto console = fontgen::PsfFont::Load(VK_FIRST_CONSOLE_FONT);
  for (int code = 0; code < 256; ++code) {
    // The map the font is built from and the table DOS output goes through agree.
    ASSERT_EQ(map[code], platform::Cp437ToUnicode(static_cast<uint8_t>(code))) << code;
    const auto glyph = console.Find(*map[code]);
    // Ends the test on an empty result, since the next check dereferences it.
    ASSERT_TRUE(glyph.has_value()) << code;
    EXPECT_TRUE(std::equal(glyph->begin(), glyph->end(), platform::kTextModeFont.begin() + code * 16))
        << code;
  }
}

}  // namespace
}  // namespace vk

/*
 * Checks the conversion between UTF-8 markup and the single bytes of the viewer's character set,
 * in both directions. Encoding accepts several spellings of the same bytes, but decoding settles
 * on one, so the round-trip table has to be written in that one. The rest covers the place
 * reported for a picture escape and for each refusal. Texts are encoded as lines, where a line
 * break becomes 0Dh 0Ah, except for one refusal that asks for a single line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vkissue/lib/charset.h"

namespace vk::issue {
namespace {

using Bytes = std::vector<uint8_t>;

struct RoundTrip {
  const char* markup;  // as written, and as unpacking writes it back
  Bytes bytes;
};

// Some bytes depend on what follows them. E1h before a letter is a picture escape, but before "1"
// it is written {E1}; 0Dh 0Ah in this order is a line break, while 0Ah 0Dh stays {0A}{0D}.
const RoundTrip kRoundTrips[] = {
    {"plain text 123", {'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't', ' ', '1', '2', '3'}},
    {"{h}Cím{/h}", {0x01, 'C', 0xA1, 'm', 0x02}},
    {"a\tb", {'a', 0x09, 'b'}},
    {"{pic:A}{pic:z}", {0xE1, 'A', 0xE1, 'z'}},
    {"{{ and }", {'{', ' ', 'a', 'n', 'd', ' ', '}'}},
    {"one\ntwo\n", {'o', 'n', 'e', 0x0D, 0x0A, 't', 'w', 'o', 0x0D, 0x0A}},
    {"ÍÁőÓűÚŰŐ", {0x8D, 0x8F, 0x93, 0x95, 0x96, 0x97, 0x9D, 0xA4}},
    {"éáíóúöüÉÖÜ", {0x82, 0xA0, 0xA1, 0xA2, 0xA3, 0x94, 0x81, 0x90, 0x99, 0x9A}},
    {"─┌█░■⌂", {0xC4, 0xDA, 0xDB, 0xB0, 0xFE, 0x7F}},
    // The program's own graphic pieces, control bytes and FFh have no character.
    {"{80}{E0}{E5}{F8}{00}{03}{1A}{FF}{0A}{0D}\n",
     {0x80, 0xE0, 0xE5, 0xF8, 0x00, 0x03, 0x1A, 0xFF, 0x0A, 0x0D, 0x0D, 0x0A}},
    {"{E1}1{E1}", {0xE1, '1', 0xE1}},
};

TEST(Charset, MarkupAndBytesRoundTrip) {
  for (const RoundTrip& c : kRoundTrips) {
    SCOPED_TRACE(c.markup);
    EXPECT_EQ(EncodeMarkup(c.markup, "t", TextShape::kLines), c.bytes);
    EXPECT_EQ(DecodeMarkup(c.bytes), c.markup);
  }
}

// Pairs are needed because a byte can change its meaning with the next one, as 0Dh does before
// 0Ah. The bytes are compared, not the markup, and the first mismatch ends the test.
TEST(Charset, EveryByteAndPairComesBackFromItsMarkup) {
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const Bytes bytes = {static_cast<uint8_t>(a), static_cast<uint8_t>(b)};
      ASSERT_EQ(EncodeMarkup(DecodeMarkup(bytes), "t", TextShape::kLines), bytes) << a << " " << b;
    }
  }
}

// These encode but would not come back as written: {41} decodes to a plain A.
TEST(Charset, AcceptsOtherSpellingsOfTheSameBytes) {
  EXPECT_EQ(EncodeMarkup("{fe}{41}", "t", TextShape::kLines), (Bytes{0xFE, 0x41}));
  EXPECT_EQ(EncodeMarkup("a\r\nb", "t", TextShape::kLines), (Bytes{'a', 0x0D, 0x0A, 'b'}));
  EXPECT_EQ(EncodeMarkup("a{0D}{0A}b", "t", TextShape::kLines), (Bytes{'a', 0x0D, 0x0A, 'b'}));
}

// The place is that of the opening brace, behind two spaces on the second line. The list is an
// optional argument that the other tests leave out.
TEST(Charset, ListsPictureEscapesWithTheirPlaces) {
  std::vector<PictureEscape> escapes;
  EncodeMarkup("ab\n  {pic:C}", "t", TextShape::kLines, &escapes);
  ASSERT_EQ(escapes.size(), 1u);
  EXPECT_EQ(escapes[0].letter, 'C');
  EXPECT_EQ(escapes[0].where.line, 2);
  EXPECT_EQ(escapes[0].where.column, 3);
}

// Line and column count from 1, and a column is a character, not a byte.
struct Refusal {
  const char* source;
  TextShape shape;
  int line, column;
  const char* says;
};

// A carriage return is accepted only before a line feed, so the lone one in "a\rb" is refused.
// Malformed UTF-8 is reported where the bad sequence starts, at column 3 behind "ab". For a
// one-line text the place is the line break itself, column 6 behind "title".
const Refusal kRefusals[] = {
    {"abc\nxyÇz", TextShape::kLines, 2, 3, "U+00C7"},  // 80h holds a graphic piece instead
    {"ok\n\nα", TextShape::kLines, 3, 1, "U+03B1"},
    {"ß", TextShape::kLines, 1, 1, "no place"},  // E1h is the picture escape
    {"x{pic:1}", TextShape::kLines, 1, 2, "unknown markup"},
    {"{h", TextShape::kLines, 1, 1, "unclosed"},
    {"a{XYZ}", TextShape::kLines, 1, 2, "unknown markup"},
    {"a\rb", TextShape::kLines, 1, 2, "U+000D"},
    {"\x01", TextShape::kLines, 1, 1, "U+0001"},
    {"ab\xC3", TextShape::kLines, 1, 3, "malformed UTF-8"},
    {"ab\xC0\x80", TextShape::kLines, 1, 3, "malformed UTF-8"},
    {"title\nmore", TextShape::kOneLine, 1, 6, "one line"},
};

TEST(Charset, RefusalsNameFileLineAndColumn) {
  for (const Refusal& c : kRefusals) {
    SCOPED_TRACE(c.source);
    try {
      EncodeMarkup(c.source, "articles/a.txt", c.shape);
      // Reached only if nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const MarkupError& e) {
      EXPECT_EQ(e.where().line, c.line);
      EXPECT_EQ(e.where().column, c.column);
      const std::string message = e.what();
      EXPECT_NE(
          message.find("articles/a.txt:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": "),
          std::string::npos)
          << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace vk::issue

/*
 * Converts between UTF-8 text with brace markup and the program's one-byte codes. EncodeMarkup
 * draws characters from a Reader, which keeps the position and place, gives whatever starts with
 * '{' to EncodeBrace and looks up other characters through CodeOf. DecodeMarkup walks the bytes
 * the other way and falls back on CharacterOf. Both directions rest on kUpperHalf and the same
 * control codes, so a change on one side needs its match on the other, or decoded text no longer
 * encodes to the same bytes.
 */
#include "vkissue/lib/charset.h"

#include <array>
#include <cstdio>

namespace vk::issue {

namespace {

constexpr uint8_t kHeadingOn = 0x01;
constexpr uint8_t kHeadingOff = 0x02;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kPictureEscape = 0xE1;

// Code page 437 from 80h up, with the Hungarian letters at 8Dh, 8Fh, 93h,
// 95h, 96h, 97h, 9Dh and A4h. Zero marks a code with no character: the
// program's own graphic pieces (80h, E0h, E2h-F8h), the picture escape E1h,
// and FFh, which ends an article for the viewer and so is written only on purpose.
constexpr std::array<char32_t, 128> kUpperHalf = {
    0,      0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00CD, 0x00C4, 0x00C1,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x0151, 0x00F6, 0x00D3, 0x0171, 0x00DA,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x0170, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0150, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0,      0,      0,      0,      0,      0,      0,      0,       // E0
    0,      0,      0,      0,      0,      0,      0,      0,       // E8
    0,      0,      0,      0,      0,      0,      0,      0,       // F0
    0,      0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0,       // F8
};

// This code lies below kUpperHalf, so CharacterOf and CodeOf each treat it apart.
constexpr char32_t kHouse = 0x2302;  // 7Fh

// ASCII letters only. EncodeBrace and DecodeMarkup must agree on this set, or a {pic:X} written by
// one would be refused by the other.
bool IsPictureLetter(uint32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The digit's value, or -1 for anything else, which EncodeBrace uses to tell {XX} from unknown
// markup.
int HexValue(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  return -1;
}

// The largest character Reader lets through, U+10FFFF, takes eight characters and a terminator, so
// the buffer is wide enough.
std::string Describe(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// Does not check for surrogates or range: its callers pass characters from Reader or CharacterOf,
// which are valid. For 0x0151 the two-byte branch gives C5h (C0h | 5) and 91h (80h | 11h).
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Walks a UTF-8 source character by character, keeping line and column.
class Reader {
 public:
  // Keeps a view of the text, not a copy, so the text must outlive the reader.
  Reader(std::string_view text, std::string_view file) : text_(text), place_{std::string(file), 1, 1} {}

  bool AtEnd() const { return position_ >= text_.size(); }
  const TextPlace& Place() const { return place_; }

  // The next character without taking it; throws on malformed UTF-8.
  char32_t Peek(size_t ahead = 0) const {
    // `ahead` counts characters, not bytes, so those in between are decoded too. Past the end the
    // result is 0, which a NUL in the text gives as well; AtEnd() tells the two apart.
    size_t position = position_;
    char32_t c = 0;
    for (size_t i = 0; i <= ahead; ++i) {
      if (position >= text_.size()) return 0;
      position = Decode(position, c);
    }
    return c;
  }

  // Must not be called at the end, since Decode reads the lead byte without a check. The place
  // moves on only here.
  char32_t Take() {
    char32_t c = 0;
    position_ = Decode(position_, c);
    if (c == '\n') {
      ++place_.line;
      place_.column = 1;
    } else {
      ++place_.column;
    }
    return c;
  }

  // Reports the character not yet taken, so callers look with Peek, complain, and only then Take.
  [[noreturn]] void Fail(const std::string& what) const { throw MarkupError(place_, what); }

 private:
  size_t Decode(size_t position, char32_t& c) const {
    const auto lead = static_cast<uint8_t>(text_[position]);
    int extra = 0;
    if (lead < 0x80) {
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      c = lead & 0x1F;
      extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      c = lead & 0x0F;
      extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      c = lead & 0x07;
      extra = 3;
    } else {
      Fail("malformed UTF-8");
    }
    // The left side is the index of the last byte needed: a two-byte lead at index 4 of a
    // five-byte text needs index 5 and fails.
    if (position + static_cast<size_t>(extra) >= text_.size()) Fail("malformed UTF-8");
    for (int i = 1; i <= extra; ++i) {
      const auto next = static_cast<uint8_t>(text_[position + static_cast<size_t>(i)]);
      if ((next & 0xC0) != 0x80) Fail("malformed UTF-8");
      c = (c << 6) | (next & 0x3F);
    }
    // Indexed by the number of continuation bytes. A value below its entry was written longer than
    // necessary: C0h 80h comes out as 0, under 0x80, and is refused.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) Fail("malformed UTF-8");
    return position + 1 + static_cast<size_t>(extra);
  }

  std::string_view text_;
  size_t position_ = 0;
  TextPlace place_;
};

// After a '{': the markup up to its '}'.
void EncodeBrace(Reader& in, std::vector<uint8_t>& out, std::vector<PictureEscape>* escapes) {
  // Errors point at the opening brace rather than at where reading stopped, which is why in.Fail()
  // is not used here.
  const TextPlace start = in.Place();
  auto fail = [&](const std::string& what) -> void { throw MarkupError(start, what); };
  in.Take();  // '{'
  if (in.Peek() == '{') {
    in.Take();
    out.push_back('{');
    return;
  }
  // Gathering stops at a line end or after eight characters, so a forgotten '}' is reported at its
  // '{' instead of swallowing the text behind it. The longest known form, pic:X, has five.
  std::u32string body;
  while (!in.AtEnd() && in.Peek() != '}' && in.Peek() != '\n' && body.size() < 8) body += in.Take();
  if (in.AtEnd() || in.Peek() != '}') fail("unclosed '{' (write {{ for a literal '{')");
  in.Take();  // '}'
  if (body == U"h") {
    out.push_back(kHeadingOn);
  } else if (body == U"/h") {
    out.push_back(kHeadingOff);
  } else if (body.size() == 5 && body.starts_with(U"pic:") && IsPictureLetter(body[4])) {
    out.push_back(kPictureEscape);
    out.push_back(static_cast<uint8_t>(body[4]));
    if (escapes) escapes->push_back({static_cast<uint8_t>(body[4]), start});
  } else if (body.size() == 2 && HexValue(body[0]) >= 0 && HexValue(body[1]) >= 0) {
    // {41} gives 4 * 16 + 1 = 65, the same byte as a plain A, so DecodeMarkup returns it as A.
    out.push_back(static_cast<uint8_t>(HexValue(body[0]) * 16 + HexValue(body[1])));
  } else {
    fail("unknown markup (known: {h} {/h} {pic:X} {XX} {{)");
  }
}

}  // namespace

// The base class is built before where_, so the message has read `where` by the time it is moved
// from.
MarkupError::MarkupError(TextPlace where, const std::string& what)
    : std::runtime_error(where.file + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) +
                         ": " + what),
      where_(std::move(where)) {}

// Codes below 20h have no character here; DecodeMarkup deals with them itself. A '{' comes back as
// it is, and doubling it is left to the caller.
std::optional<char32_t> CharacterOf(uint8_t code) {
  if (code >= 0x20 && code < 0x7F) return code;
  if (code == 0x7F) return kHouse;
  if (code >= 0x80 && kUpperHalf[code - 0x80] != 0) return kUpperHalf[code - 0x80];
  return std::nullopt;
}

std::optional<uint8_t> CodeOf(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return static_cast<uint8_t>(character);
  if (character == kHouse) return 0x7F;
  for (size_t i = 0; i < kUpperHalf.size(); ++i) {
    // Without the test for 0, U+0000 would match the first empty entry and become 80h. U+0151 is
    // found at index 19, which gives 93h.
    if (kUpperHalf[i] == character && character != 0) return static_cast<uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

std::vector<uint8_t> EncodeMarkup(std::string_view utf8, std::string_view file, TextShape shape,
                                  std::vector<PictureEscape>* escapes) {
  Reader in(utf8, file);
  std::vector<uint8_t> out;
  out.reserve(utf8.size() + utf8.size() / 32);
  while (!in.AtEnd()) {
    const char32_t c = in.Peek();
    if (c == '{') {
      EncodeBrace(in, out, escapes);
      continue;
    }
    // A CR without LF is no line end and has no code either, so it ends in the error below; {0D}
    // writes one.
    const bool lineEnd = c == '\n' || (c == '\r' && in.Peek(1) == '\n');
    if (lineEnd && shape == TextShape::kOneLine) in.Fail("a title or text row is one line");
    if (lineEnd) {
      if (c == '\r') in.Take();
      in.Take();
      out.push_back(kCarriageReturn);
      out.push_back(kLineFeed);
      continue;
    }
    if (c == '\t') {
      in.Take();
      out.push_back(kTab);
      continue;
    }
    const std::optional<uint8_t> code = CodeOf(c);
    if (!code) {
      std::string what = "character " + Describe(c);
      // Control characters are named by number only, so that none gets into the message.
      if (c >= 0x20) {
        what += " '";
        AppendUtf8(what, c);
        what += "'";
      }
      in.Fail(what + " has no place in the program's character set (write a raw byte as {XX})");
    }
    in.Take();
    out.push_back(*code);
  }
  return out;
}

std::string DecodeMarkup(std::span<const uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t b = bytes[i];
    const bool hasNext = i + 1 < bytes.size();
    // Only the pair becomes a line end. A CR or LF by itself falls through to {0D} or {0A} and so
    // encodes back to one byte.
    if (b == kCarriageReturn && hasNext && bytes[i + 1] == kLineFeed) {
      out += '\n';
      ++i;
    } else if (b == kHeadingOn) {
      out += "{h}";
    } else if (b == kHeadingOff) {
      out += "{/h}";
    } else if (b == kTab) {
      out += '\t';
    } else if (b == kPictureEscape && hasNext && IsPictureLetter(bytes[i + 1])) {
      out += "{pic:";
      out += static_cast<char>(bytes[++i]);
      out += '}';
    } else if (b == '{') {
      out += "{{";
    } else if (const std::optional<char32_t> c = CharacterOf(b)) {
      AppendUtf8(out, *c);
    } else {
      // Reached by codes without a character, such as E1h with no letter after it, which becomes
      // {E1}.
      out += '{';
      out += kHex[b >> 4];
      out += kHex[b & 15];
      out += '}';
    }
  }
  return out;
}

}  // namespace vk::issue

#pragma once
// The program's character set (code page 437 with the Hungarian letters in
// place of eight others) and the markup in which issue makers write text:
//   {h} {/h}    heading colour on (01h) and back (02h)
//   TAB         09h
//   {pic:X}     inline picture escape: E1h and the letter X
//   {XX}        the raw byte XX (two hex digits), e.g. {FF}
//   {{          a literal '{'
//   LF          ends a line with CR LF (a CR right before the LF is taken along)

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vk::issue {

// A place in a text source, counted from 1; columns count characters.
struct TextPlace {
  std::string file;
  int line = 1;
  int column = 1;
};

class MarkupError : public std::runtime_error {
 public:
  MarkupError(TextPlace where, const std::string& what);
  const TextPlace& where() const { return where_; }

 private:
  TextPlace where_;
};

// The character a byte shows, when it has one that text can name directly.
std::optional<char32_t> CharacterOf(uint8_t code);
// The byte that shows a character, when the character set has it.
std::optional<uint8_t> CodeOf(char32_t character);

enum class TextShape {
  kLines,    // articles: LF ends a line
  kOneLine,  // titles and text rows: a line end is an error
};

// A {pic:X} in a source, for checking it against the picture table.
struct PictureEscape {
  uint8_t letter;
  TextPlace where;
};

// UTF-8 with markup to the program's bytes; throws MarkupError naming `file`,
// line and column for anything that has no place. Picture escapes are listed
// in `escapes` when it is given.
std::vector<uint8_t> EncodeMarkup(std::string_view utf8, std::string_view file, TextShape shape,
                                  std::vector<PictureEscape>* escapes = nullptr);

// The program's bytes back to UTF-8 with markup; EncodeMarkup of the result
// gives the same bytes again.
std::string DecodeMarkup(std::span<const uint8_t> bytes);

}  // namespace vk::issue

#pragma once
// Code page 437, the character set of the text screen and of DOS output, as
// Unicode.

#include <cstdint>
#include <span>
#include <string>

namespace vk::platform {

// The character a code shows in a text-screen cell.
char32_t Cp437ToUnicode(uint8_t code);
void AppendUtf8(std::string& out, char32_t codePoint);
// Text written to the console: line feeds and tabs stay control characters,
// carriage returns, backspaces and bells are dropped, the rest are glyphs.
std::string ConsoleTextToUtf8(std::span<const uint8_t> text);

}  // namespace vk::platform

/*
 * Holds the text buffer and cursor, changed both by direct memory writes and by teletype output.
 * Both paths end in the same cells, which the renderer and Utf8 read back from page 0. Changes are
 * counted so that a caller can tell when the picture may differ.
 */
#include "platform/card/text_screen.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"

namespace vk::platform {

namespace {

constexpr uint8_t kBell = 0x07;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kCursorDisabled = 0x20;
constexpr uint8_t kScanLineBits = 0x1F;
constexpr size_t kLineBytes = kTextColumns * 2;

}  // namespace

void TextScreen::Write(uint32_t offset, uint8_t value) {
  // Offsets wrap at the buffer's end: 8000h reaches byte 0.
  uint8_t& cell = memory_[offset % kTextBufferBytes];
  if (cell == value) return;
  cell = value;
  ++changes_;
}

void TextScreen::Clear() {
  ++changes_;
  for (size_t i = 0; i < memory_.size(); i += 2) {
    memory_[i] = ' ';
    memory_[i + 1] = kPlainAttribute;
  }
  row_ = 0;
  column_ = 0;
}

void TextScreen::Teletype(uint8_t code) {
  if (code != kBell) ++changes_;
  switch (code) {
    case kBell:
      return;
    case kBackspace:
      // Moves without erasing, and stops at the left edge rather than going up a row.
      if (column_ > 0) --column_;
      return;
    case kCarriageReturn:
      column_ = 0;
      return;
    case kLineFeed:
      LineFeed();
      return;
    default:
      memory_[CellOffset(row_, column_)] = code;
      // The wrap comes at once: a character in the last cell of the bottom row scrolls the screen
      // before the next one arrives.
      if (++column_ == kTextColumns) {
        column_ = 0;
        LineFeed();
      }
  }
}

// Keeps the column. It does not count a change, as Teletype has already done so.
void TextScreen::LineFeed() {
  if (row_ < kTextRows - 1) {
    ++row_;
    return;
  }
  // Source and target overlap, hence memmove: 160 * 24 = 3840 bytes move up one row.
  std::memmove(memory_.data(), memory_.data() + kLineBytes, kLineBytes * (kTextRows - 1));
  for (size_t i = kLineBytes * (kTextRows - 1); i < kLineBytes * kTextRows; i += 2) {
    memory_[i] = ' ';
    memory_[i + 1] = kPlainAttribute;
  }
}

void TextScreen::SetCursor(int row, int column) {
  ++changes_;
  row_ = std::clamp(row, 0, kTextRows - 1);
  column_ = std::clamp(column, 0, kTextColumns - 1);
}

void TextScreen::SetCursorShape(uint8_t start, uint8_t end) {
  ++changes_;
  cursorStart_ = start;
  cursorEnd_ = end;
}

bool TextScreen::CursorVisible() const {
  return (cursorStart_ & kCursorDisabled) == 0 &&
         (cursorStart_ & kScanLineBits) <= (cursorEnd_ & kScanLineBits);
}

std::string TextScreen::Utf8() const {
  std::string out;
  // A starting size only: characters outside ASCII take more than one byte.
  out.reserve(kTextRows * (kTextColumns + 1));
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column)
      AppendUtf8(out, Cp437ToUnicode(Character(row, column)));
    out.push_back('\n');
  }
  return out;
}

}  // namespace vk::platform

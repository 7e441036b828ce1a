#pragma once
// The colour text screen at B800h: 80 x 25 cells of a character and an
// attribute, the cursor, and the teletype output that DOS and the BIOS print
// through.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vk::platform {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr uint32_t kTextBufferBytes = 0x8000;  // B800:0000-7FFF; page 0 is shown
inline constexpr uint8_t kPlainAttribute = 0x07;      // light grey on black

class TextScreen {
 public:
  TextScreen() { Clear(); }

  [[nodiscard]] uint8_t Read(uint32_t offset) const { return memory_[offset % kTextBufferBytes]; }
  void Write(uint32_t offset, uint8_t value);

  // Blanks in the plain attribute, cursor home: what mode 03h leaves.
  void Clear();
  // CR, LF and backspace move the cursor, bell is silent, everything else
  // takes the cell at the cursor (keeping its attribute). The screen scrolls
  // up from the bottom line.
  void Teletype(uint8_t code);

  void SetCursor(int row, int column);
  [[nodiscard]] int CursorRow() const { return row_; }
  [[nodiscard]] int CursorColumn() const { return column_; }
  // Scan lines of the 16-line cell; a start below the end, or bit 5 of the
  // start, hides the cursor.
  void SetCursorShape(uint8_t start, uint8_t end);
  [[nodiscard]] bool CursorVisible() const;
  [[nodiscard]] uint8_t CursorStart() const { return cursorStart_; }
  [[nodiscard]] uint8_t CursorEnd() const { return cursorEnd_; }

  [[nodiscard]] uint8_t Character(int row, int column) const { return memory_[CellOffset(row, column)]; }
  [[nodiscard]] uint8_t Attribute(int row, int column) const { return memory_[CellOffset(row, column) + 1]; }
  // 25 lines of UTF-8, trailing blanks kept, each ended by '\n'.
  [[nodiscard]] std::string Utf8() const;
  // Grows with every change of a cell or the cursor.
  [[nodiscard]] uint64_t Changes() const { return changes_; }

 private:
  static size_t CellOffset(int row, int column) {
    return static_cast<size_t>((row * kTextColumns + column) * 2);
  }
  void LineFeed();

  std::array<uint8_t, kTextBufferBytes> memory_{};
  int row_ = 0;
  int column_ = 0;
  uint8_t cursorStart_ = 0x0D;
  uint8_t cursorEnd_ = 0x0E;
  uint64_t changes_ = 0;
};

}  // namespace vk::platform

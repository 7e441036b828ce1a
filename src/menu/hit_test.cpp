/*
 * Turns pixel positions into title rows and button indexes, with no state of its own.
 */
#include "menu/hit_test.h"

#include "data/issue_data.h"

namespace vk::menu {

namespace {

constexpr int kFirstColumn = 1;
constexpr int kLastColumn = 78;
constexpr int kRightHalfColumn = 40;
constexpr int kFirstTitleLine = 6;
constexpr int kLastTitleLine = 25;
constexpr int kRowsPerColumn = 20;

}  // namespace

EventCode MapTitleArea(int x, int y) {
  const int column = x / 8;
  const int line = y / 16;
  if (x < 0 || y < 0 || column < kFirstColumn || column > kLastColumn || line < kFirstTitleLine ||
      line > kLastTitleLine) {
    return {};
  }
  int row = line - kFirstTitleLine;
  if (column >= kRightHalfColumn) row += kRowsPerColumn;
  return {kTitleEvent, static_cast<uint8_t>(row)};
}

std::optional<int> ButtonAt(int x) {
  for (int i = 0; i < kButtonCount; ++i) {
    const int left = kButtons[i].left;
    // The right edge is exclusive: the first button takes x 27 to 102, and 103 to 111 hits
    // nothing.
    if (x >= left && x < left + static_cast<int>(data::kButtonWidth)) return i;
  }
  return std::nullopt;
}

}  // namespace vk::menu

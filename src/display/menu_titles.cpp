/*
 * Draws one page of the issue's menu by cutting its 40 fixed-size records out of the menu table
 * and passing each title to DrawString.
 */
#include "data/issue_data.h"
#include "display/text_renderer.h"

namespace vk::display {

namespace {

constexpr size_t kRowsPerColumn = 20;
constexpr int kLeftColumn = 4;
constexpr int kRightColumn = 44;
constexpr int kFirstTitleRow = 6;

}  // namespace

// Titles take inline pictures from the start of the table, whatever article
// is open.
void TextRenderer::DrawMenuTitles(int page) {
  if (page < 0 || static_cast<size_t>(page) >= data::kMenuPages) return;
  const auto pageEntries =
      issue_.menuTable.subspan(static_cast<size_t>(page) * data::kMenuEntriesPerPage * data::kMenuItemBytes,
                               data::kMenuEntriesPerPage * data::kMenuItemBytes);
  for (size_t i = 0; i < data::kMenuEntriesPerPage; ++i) {
    // DrawString stops at a 00h byte or at the end of this span, whichever comes first.
    const auto title = pageEntries.subspan(i * data::kMenuItemBytes, data::kMenuTitleBytes + 1);
    const int column = i < kRowsPerColumn ? kLeftColumn : kRightColumn;
    // Entry 25 goes to the right column, at row 6 + 25 % 20 = 11.
    const int row = kFirstTitleRow + static_cast<int>(i % kRowsPerColumn);
    DrawString(title, column, row, kMenuTitleColour, 0);
  }
}

}  // namespace vk::display

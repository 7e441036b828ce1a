#pragma once
// The menu machine with a font that can be read back from the screen (glyph
// n has n in its top pixel row and nothing else) and articles made from
// lines of text:
//
//   ReaderMachine m;
//   const uint32_t article = m.AddArticle(Lines(21));
//   Program& p = m.StartInMenuMode();
//   m.OpenArticle(article);
//   EXPECT_EQ(m.ScreenText(5, 60, 5), "01/02");

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/menu_machine.h"

namespace vk::test {

// Row 0 of the menu's first page: where the tests' articles stand.
inline constexpr int kArticleRow = 0;

class ReaderMachine : public MenuMachine {
 public:
  ReaderMachine();

  // The article piece and its menu item; returns its ArchiveOffset.
  uint32_t AddArticle(std::string_view text, uint16_t pictureBase = 0, std::string_view menuTitle = "Title");
  // LoadArticle and the viewer's opening, as the menu loop does it.
  void OpenArticle(uint32_t archiveOffset);

  // A click of `button` at the middle of button `index` (0-6 on screen).
  ReaderMachine& ClickButton(int index, uint8_t button);
  // What the text cells from (column, row) on show in `colour`, glyphs read
  // by their top pixel row; a cell with nothing lit reads as 0.
  std::string ScreenText(int row, int column, int count, uint8_t colour = 0x7C);
  // One pixel off the text, the picture and the pointer: a redraw of the
  // background changes it.
  void MarkScreen();
  [[nodiscard]] bool MarkStillShows();
  // Video memory above the button row, where the pointer is not while a
  // button is clicked.
  std::vector<uint8_t> TextArea();

 private:
  // Polls after the last scripted step, before the run is given up.
  int idleAfterScript_ = 0;
};

// `count` lines "line 1" ... each ended by CR LF.
[[nodiscard]] std::string Lines(int count);
// An inline picture piece: width, height, then the pixels.
[[nodiscard]] std::vector<uint8_t> InlinePicture(uint16_t width, uint16_t height,
                                                 std::vector<uint8_t> pixels);

}  // namespace vk::test

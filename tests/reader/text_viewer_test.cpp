/*
 * Runs whole articles through the viewer and reads the result back from the screen. Tests of a
 * single drawing call m.OpenArticle and ShowPage; tests of clicks and keys queue a script first
 * and then start the viewer, which works through the script while it waits for input. Such a
 * script has to end in something that leaves the viewer, here Esc, a right click on the text or
 * the exit button, or the run would not end by itself. Checks inside Then run at that point of the
 * script.
 */
#include <gtest/gtest.h>

#include <string>

#include "menu/event_code.h"
#include "menu/input.h"
#include "reader_machine.h"
#include "support/exit_code.h"
#include "support/pcx_writer.h"

namespace vk::reader {
namespace {

using menu::kLeftButton;
using menu::kRightButton;
using test::Lines;
using test::ReaderMachine;

constexpr int kPrevious = 0;  // button indices on the screen
constexpr int kNext = 1;
constexpr int kMusic = 4;
constexpr int kExit = 6;

// The first eight cells of text row `row`, without the empty cells behind.
std::string LineStart(ReaderMachine& m, int row) {
  std::string text = m.ScreenText(row, 0, 8);
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

std::string Counter(ReaderMachine& m) {
  // The status line starts at column 19 of row 5 and its counter stands 41 characters in, at
  // column 60.
  return m.ScreenText(5, 19 + 41, 5);
}

// The text lines the screen shows, rows 6 to 25, up to the first empty one.
int DrawnLines(ReaderMachine& m) {
  // An empty first cell ends the count, so a text line has to begin with a glyph other than 0 to
  // be counted.
  int lines = 0;
  while (lines < 20 && m.ScreenText(6 + lines, 0, 1) != std::string(1, '\0')) ++lines;
  return lines;
}

TEST(ViewArticle, CountsItsPagesAndDrawsOnlyEndedLines) {
  struct Case {
    std::string text;
    const char* counter;
    int linesOnLastPage;
    std::string lastPageStart;
  };
  const Case cases[] = {
      {"", "01/01", 0, ""},
      {Lines(20), "01/01", 20, "line 1"},
      {Lines(21), "01/02", 1, "line 21"},
      {Lines(3) + "no line end", "01/01", 3, "line 1"},
      // The unended line still starts a page of its own, which stays empty.
      {Lines(20) + "no line end", "01/02", 0, ""},
      {Lines(40) + "x\r\n\x1A" + Lines(5), "01/03", 1, "x"},
      {Lines(1100), "01/50", 20, "line 981"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    ReaderMachine m;
    const uint32_t article = m.AddArticle(c.text, 0, "My title");
    Program& program = m.StartInMenuMode();
    m.OpenArticle(article);
    EXPECT_EQ(Counter(m), c.counter);
    EXPECT_EQ(m.ScreenText(5, 19, 9), "My title ");
    // ShowPage counts from 0: the last page of an article marked 01/03 is 2.
    program.textViewer.ShowPage(program.textViewer.LastArticlePage());
    EXPECT_EQ(DrawnLines(m), c.linesOnLastPage);
    EXPECT_EQ(LineStart(m, 6), c.lastPageStart);
  }
}

// An escape in the title takes its picture from the article's records, as
// an escape in its text does; the menu draws the same title with base 0.
TEST(ViewArticle, DrawsTheStatusLineWithTheArticlesPictureBase) {
  ReaderMachine m;
  const std::vector<uint8_t> menuPicture = test::InlinePicture(1, 1, {30});
  const std::vector<uint8_t> articlePicture = test::InlinePicture(1, 1, {31});
  m.issue.AddInlinePicture(m.issue.AddPiece(menuPicture), 0);
  m.issue.AddInlinePicture(m.issue.AddPiece(articlePicture), 0);
  // Base 1 and letter A give record 1, the article's picture; with base 0 the same title takes
  // record 0.
  const uint32_t article = m.AddArticle("", 1,
                                        "\xE1"
                                        "A title");
  Program& program = m.StartInMenuMode();
  // Copies the picture bytes the loader holds at the moment, which tell the record it read last.
  const auto loaded = [&] {
    const auto picture = program.articleLoader.Picture();
    return std::vector<uint8_t>(picture.begin(), picture.end());
  };
  program.text.DrawMenuTitles(0);
  EXPECT_EQ(loaded(), menuPicture);
  m.OpenArticle(article);
  EXPECT_EQ(loaded(), articlePicture);
  // The escape's two bytes take no cells, so the title's text starts right at column 19.
  EXPECT_EQ(m.ScreenText(5, 19, 6), " title");
}

TEST(ViewArticle, TurnsPagesWithBothButtonsAndIgnoresLeftClicksAtTheEnds) {
  ReaderMachine m;
  // 61 lines make four pages, the last with a single line.
  const uint32_t article = m.AddArticle(Lines(61));
  Program& program = m.StartInMenuMode();
  std::vector<std::string> seen;
  auto look = [&] { seen.push_back(Counter(m) + " " + LineStart(m, 6)); };
  m.Then(look);
  m.ClickButton(kPrevious, kLeftButton).Then(look);
  m.ClickButton(kNext, kLeftButton).Then(look);
  m.ClickButton(kNext, kRightButton).Then(look);
  // The mark tells a page left alone from one drawn again with the same content, which the counter
  // cannot show.
  m.Then([&] { m.MarkScreen(); });
  m.ClickButton(kNext, kLeftButton).Then([&] {
    look();
    EXPECT_TRUE(m.MarkStillShows()) << "a left click on the last page redraws nothing";
  });
  m.ClickButton(kPrevious, kLeftButton).Then(look);
  m.ClickButton(kPrevious, kRightButton).Then(look);
  m.Then([&] { m.MarkScreen(); });
  m.ClickButton(kPrevious, kLeftButton).Then([&] {
    look();
    EXPECT_TRUE(m.MarkStillShows()) << "a left click on the first page redraws nothing";
  });
  m.ClickButton(kPrevious, kRightButton).Then([&] {
    EXPECT_FALSE(m.MarkStillShows()) << "a right click redraws the first page";
  });
  m.Key(menu::kScanEsc);
  program.articleLoader.LoadArticle(article);
  program.textViewer.ViewArticle(menu::MenuEntry(program.issue, 0, test::kArticleRow));
  EXPECT_EQ(seen,
            (std::vector<std::string>{"01/04 line 1", "01/04 line 1", "02/04 line 21", "04/04 line 61",
                                      "04/04 line 61", "03/04 line 41", "01/04 line 1", "01/04 line 1"}));
  // With no input left over, it was Esc, the last step, that ended the viewer.
  EXPECT_FALSE(m.InputPending());
}

TEST(ViewArticle, OnAOnePageArticleNeitherButtonTurns) {
  ReaderMachine m;
  const uint32_t article = m.AddArticle(Lines(5));
  Program& program = m.StartInMenuMode();
  m.Then([&] { m.MarkScreen(); });
  // A right click on Previous is left out of this script: it shows page 0 again even on a lone
  // page, and that would wipe the mark.
  m.ClickButton(kNext, kRightButton).ClickButton(kPrevious, kLeftButton).Then([&] {
    EXPECT_TRUE(m.MarkStillShows());
    EXPECT_EQ(Counter(m), "01/01");
  });
  m.Key(menu::kScanEsc);
  program.articleLoader.LoadArticle(article);
  program.textViewer.ViewArticle(menu::MenuEntry(program.issue, 0, test::kArticleRow));
}

TEST(ViewArticle, EndsTheTextAtAnFfByte) {
  std::string text = Lines(30);
  text[Lines(22).size() + 3] = '\xFF';
  ReaderMachine m;
  const uint32_t article = m.AddArticle(text);
  Program& program = m.StartInMenuMode();
  m.OpenArticle(article);
  EXPECT_EQ(Counter(m), "01/02");
  program.textViewer.ShowPage(1);
  EXPECT_EQ(DrawnLines(m), 2);
  EXPECT_EQ(LineStart(m, 7), "line 22");
}

TEST(ViewArticle, DrawsAPageAlikeEveryTimeAndAfterTheMusicMenu) {
  ReaderMachine m;
  const uint32_t picture = m.issue.AddPiece(test::InlinePicture(3, 2, {9, 0, 9, 0, 9, 0}));
  m.issue.AddInlinePicture(picture, 0);
  m.issue.resources.musicMenuPicture = m.issue.AddPiece(test::WritePcx(test::PatternImage(640, 480, 5)));
  const uint32_t article = m.AddArticle(Lines(20) +
                                        "\x01head\x02 \xE1"
                                        "A text\r\n" +
                                        Lines(3));
  Program& program = m.StartInMenuMode();
  std::vector<std::vector<uint8_t>> pages;
  auto keep = [&] { pages.push_back(m.TextArea()); };
  m.ClickButton(kNext, kLeftButton).Then(keep);
  m.ClickButton(kPrevious, kLeftButton).ClickButton(kNext, kLeftButton).Then(keep);
  // The music menu, closed by a click where it opened; the menu screen
  // rebuilt (the mouse reset puts the pointer in the middle), then the same
  // page again.
  m.ClickButton(kMusic, kLeftButton).Wait(1500).Buttons(kLeftButton).Wait(2).Buttons(0).Wait(1500);
  m.MoveTo(400, 450).Wait(4).Then(keep);
  m.Then([&] { EXPECT_EQ(program.textViewer.ArticlePage(), 1); });
  m.Key(menu::kScanEsc);
  program.articleLoader.LoadArticle(article);
  program.textViewer.ViewArticle(menu::MenuEntry(program.issue, 0, test::kArticleRow));
  ASSERT_EQ(pages.size(), 3u);
  // The second drawing found the line ends the first had turned into zeros.
  const auto text = program.articleLoader.TextBuffer();
  // The line is 14 bytes long, 01, 02 and the two escape bytes included, so its CR stood at offset
  // 14 and its LF at 15.
  EXPECT_EQ(text[Lines(20).size() + 14], 0);
  EXPECT_EQ(text[Lines(20).size() + 15], '\n');
  EXPECT_EQ(pages[0], pages[1]);
  EXPECT_EQ(pages[0], pages[2]);
  // The same 14 bytes put the picture at column 14 + 3 = 17, x 136, on row 6.
  EXPECT_EQ(pages[0][6 * 16 * 640 + 8 * (14 + 3)], 9) << "the picture is on the page";
}

TEST(ViewArticle, EscAndARightClickOnTheTextLeaveToTheMenuPageShowing) {
  for (const bool esc : {true, false}) {
    SCOPED_TRACE(esc ? "Esc" : "right click");
    ReaderMachine m;
    const uint32_t article = m.AddArticle(Lines(30));
    Program& program = m.StartInMenuMode();
    // The article stands on menu page 0, so 02/03 in the status line shows that leaving keeps
    // currentPage instead of going back to the article's own page.
    program.menuPage.currentPage = 1;
    m.ClickButton(kNext, kLeftButton);  // Esc counts whatever button came last
    if (esc) {
      m.Key(menu::kScanEsc);
    } else {
      m.MoveTo(300, 200).Buttons(kRightButton).Wait(2).Buttons(0);
    }
    program.articleLoader.LoadArticle(article);
    program.textViewer.ViewArticle(menu::MenuEntry(program.issue, 0, test::kArticleRow));
    EXPECT_EQ(m.ScreenText(5, 19, 39), "   VELKOR #04                page 02/03");
  }
}

TEST(ViewArticle, TheExitButtonEndsTheProgramWithoutTheClosingPicture) {
  ReaderMachine m;
  // A closing picture that does not decode would end with the failure code.
  m.issue.resources.exitPicture = m.issue.AddStoredBytes(std::vector<uint8_t>{0x00, 0x04, 0xFF});
  m.AddArticle(Lines(30));
  Program& program = m.StartInMenuMode();
  m.ClickButton(kExit, kLeftButton);
  // The article is opened through the menu loop here, so the exit has to pass out of both the
  // viewer and the loop to give 0; a plain return would give -1.
  const auto openTheArticle = [&] { program.menuLoop.HandleEvent({menu::kTitleEvent, test::kArticleRow}); };
  EXPECT_EQ(test::ExitCodeOf(openTheArticle), 0);
}

}  // namespace
}  // namespace vk::reader

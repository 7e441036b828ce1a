/*
 * Runs an article as a loop: an event is read, DecideViewerStep turns it into a step, and the step
 * draws a page, opens the music menu, goes back to the menu page or ends the program. OpenArticle
 * comes first, as it sets the status line, picture base and page index that drawing reads. Drawing
 * also changes the loader's text buffer.
 */
#include "reader/text_viewer.h"

#include <algorithm>

#include "reader/viewer_step.h"

namespace vk::reader {

namespace {

constexpr size_t kLineEndBytes = 2;

// A page drawn before has 0 where its CRs were, so both values must end a line.
bool EndsLine(uint8_t byte) {
  return byte == kCarriageReturn || byte == kDrawnLineEnd;
}

bool EndsText(uint8_t byte) {
  return byte == kEndMark || byte == kEndOfFile;
}

}  // namespace

void TextViewer::ViewArticle(const menu::MenuItem& article) {
  OpenArticle(article);
  for (;;) {
    const menu::EventCode event = input_.ReadEvent();
    const ViewerStep step =
        DecideViewerStep(event.code, flags_.lastClickButton, articlePage_, pages_.lastPage);
    switch (step.action) {
      case ViewerAction::Nothing:
        break;
      case ViewerAction::ShowPage:
        ShowPage(step.page);
        break;
      case ViewerAction::OpenMusicMenu:
        musicMenu_.Show();
        ShowPage(articlePage_);
        break;
      case ViewerAction::Leave:
        menuPage_.DrawMenuPage();
        return;
      case ViewerAction::Exit:
        // Shutdown does not return, so the case needs no break.
        end_.Shutdown();
    }
  }
}

void TextViewer::OpenArticle(const menu::MenuItem& article) {
  statusLine_ = MakeStatusLine(article.title);
  pictureBase_ = article.pictureBase;
  pages_ = BuildPageIndex(articleLoader_.TextBuffer());
  ShowPage(0);
}

void TextViewer::ShowPage(uint16_t page) {
  articlePage_ = std::min(page, pages_.lastPage);
  flags_.saveUnderInvalid = true;
  background_.RedrawBackground();
  DrawArticlePage();
}

void TextViewer::DrawArticlePage() {
  SetPageCounter(statusLine_, articlePage_, pages_.lastPage);
  // An escape in the title names the article's pictures, as one in its text does.
  text_.DrawString(statusLine_, kStatusLineColumn, kStatusLineRow, kTextColour, pictureBase_);
  const std::span<uint8_t> buffer = articleLoader_.TextBuffer();
  size_t at = pages_.pageStarts[articlePage_];
  lineRow = kFirstTextRow;
  // The test of `at` guards subspan: with a CR as the last of 10 bytes, a line from 0 moves `at`
  // to 9 + 2 = 11.
  for (int line = 0; line < kLinesPerPage && at < buffer.size(); ++line) {
    const auto rest = buffer.subspan(at);
    const auto end =
        std::find_if(rest.begin(), rest.end(), [](uint8_t b) { return EndsLine(b) || EndsText(b); });
    // A line the buffer's end cuts off is not drawn, as one without its CR.
    if (end == rest.end() || EndsText(*end)) return;
    *end = kDrawnLineEnd;
    // Set before DrawString, so that pictures in the line can be placed by it.
    lineLength = static_cast<uint16_t>(end - rest.begin());
    text_.DrawString(rest.first(lineLength), 0, lineRow, kTextColour, pictureBase_);
    ++lineRow;
    at += lineLength + kLineEndBytes;
  }
}

}  // namespace vk::reader

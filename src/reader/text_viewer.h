#pragma once
// The article on the menu background, twenty lines a page under a status
// line with its title and page counter, paged with the button row.

#include <cstdint>

#include "archive/background_store.h"
#include "display/text_renderer.h"
#include "menu/input.h"
#include "menu/menu_item.h"
#include "menu/menu_page.h"
#include "menu/music_menu.h"
#include "menu/pointer_flags.h"
#include "reader/article_loader.h"
#include "reader/page_index.h"
#include "reader/status_line.h"
#include "services/program_end.h"

namespace vk::reader {

inline constexpr int kFirstTextRow = 6;
inline constexpr uint8_t kTextColour = 0x7C;
// Line ends beside the CR: a CR an earlier drawing turned into 0, and the
// DOS end-of-file byte.
inline constexpr uint8_t kDrawnLineEnd = 0x00;
inline constexpr uint8_t kEndOfFile = 0x1A;

class TextViewer {
 public:
  TextViewer(menu::Input& input, menu::PointerFlags& flags, menu::MenuPage& menuPage,
             menu::MusicMenu& musicMenu, ArticleLoader& articleLoader, archive::BackgroundStore& background,
             display::TextRenderer& text, services::ProgramEnd& end)
      : input_(input),
        flags_(flags),
        menuPage_(menuPage),
        musicMenu_(musicMenu),
        articleLoader_(articleLoader),
        background_(background),
        text_(text),
        end_(end) {}

  // Shows the text just loaded as `article` (the CurrentArticle) until the
  // user leaves, then the menu page that was showing. The exit button ends
  // the program here.
  void ViewArticle(const menu::MenuItem& article);
  // ViewArticle's opening: the status line, the page index and page 1.
  void OpenArticle(const menu::MenuItem& article);
  // Page `page` (counted from 0, at most the last) on a fresh background.
  void ShowPage(uint16_t page);
  // The status line and the lines of ArticlePage, over what the screen
  // shows; each line's CR becomes 0 on the way.
  void DrawArticlePage();

  // The line being drawn, for placing its inline pictures: its length in
  // bytes (its line end not counted) and its text row.
  uint16_t lineLength = 0;
  uint16_t lineRow = kFirstTextRow;

  [[nodiscard]] uint16_t ArticlePage() const { return articlePage_; }
  [[nodiscard]] uint16_t LastArticlePage() const { return pages_.lastPage; }

 private:
  menu::Input& input_;
  menu::PointerFlags& flags_;
  menu::MenuPage& menuPage_;
  menu::MusicMenu& musicMenu_;
  ArticleLoader& articleLoader_;
  archive::BackgroundStore& background_;
  display::TextRenderer& text_;
  services::ProgramEnd& end_;
  PageIndex pages_;
  uint16_t articlePage_ = 0;
  StatusLine statusLine_{};
  uint16_t pictureBase_ = 0;
};

}  // namespace vk::reader

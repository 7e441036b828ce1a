/*
 * Takes the reader's events one at a time and carries each out before reading the next, in a loop
 * with no end of its own. The page methods change the shared current page and redraw the menu;
 * OpenEntry looks a clicked row up on that same page and shows an article or picture, or writes a
 * file, by the entry's kind.
 */
#include "main/menu_loop.h"

#include <string>

#include "main/file_entry_name.h"
#include "main/program.h"
#include "menu/menu_item.h"
#include "menu/music_menu.h"
#include "services/mouse_calls.h"

namespace vk {

void MenuLoop::Run() {
  for (;;) HandleEvent(program_.input.ReadEvent());
}

void MenuLoop::HandleEvent(menu::EventCode event) {
  switch (event.code) {
    case menu::kTitleEvent:
      OpenEntry(event.row);
      return;
    case menu::kPreviousPageEvent:
      PreviousPage();
      return;
    case menu::kNextPageEvent:
      NextPage();
      return;
    case menu::kMusicEvent:
      program_.musicMenu.Show();
      return;
    case menu::kDiskEvent:
      program_.saveMode.Run();
      return;
    case menu::kExitEvent:
      program_.pictureViews.ShowPictureTimed(program_.issue.resources.exitPicture);
      // This case has no return: it counts on Shutdown not coming back, or the info picture would
      // be shown next.
      program_.Shutdown();
    case menu::kCrewEvent:
      program_.pictureViews.ShowPictureWaiting(program_.issue.resources.infoPicture);
      return;
    default:  // the menu button, and clicks that hit nothing
      return;
  }
}

void MenuLoop::OpenEntry(uint8_t row) {
  const menu::MenuItem item = menu::MenuEntry(program_.issue, program_.menuPage.currentPage, row);
  switch (item.kind) {
    case menu::kArticleKind:
      program_.articleLoader.LoadArticle(item.archiveOffset);
      program_.banks.InvalidateBank();
      program_.textViewer.ViewArticle(item);
      program_.banks.InvalidateBank();
      return;
    case menu::kPictureKind:
      // Noted before the picture is shown and put back after it. The mouse call takes twice the
      // pointer's own coordinates, so a pointer at 100, 50 is restored with 200, 100.
      savedPointerX_ = static_cast<uint16_t>(program_.pointer.X());
      savedPointerY_ = static_cast<uint16_t>(program_.pointer.Y());
      program_.pictureViews.ShowPictureWaiting(item.archiveOffset);
      services::SetMousePosition(program_.pc, savedPointerX_ * 2, savedPointerY_ * 2);
      program_.banks.InvalidateBank();
      return;
    case menu::kFileKind:
      OpenFileEntry(item.archiveOffset, item.title.data());
      program_.banks.InvalidateBank();
      return;
    default:
      return;
  }
}

void MenuLoop::OpenFileEntry(uint32_t archiveOffset, const uint8_t* title) {
  const auto name = FileEntryNameOf({title, kFileEntryNameBytes});
  if (!name) {
    // Fail must not return, since `name` is empty here and is used just below. The title is quoted
    // by its length, as nothing ends it with a zero.
    program_.Fail("the file entry's title \"" +
                  std::string(reinterpret_cast<const char*>(title), kFileEntryNameBytes) +
                  "\" is not a plain DOS file name, or names a device or one of the magazine's own files");
  }
  program_.archive.ExtractPiece(archiveOffset, name->data());
}

void MenuLoop::PreviousPage() {
  menu::MenuPage& page = program_.menuPage;
  // Leaving here keeps the page from going below 0 and spares a redraw. From page 3 the right
  // button goes to page 0, any other to page 2.
  if (page.currentPage == 0) return;
  if (program_.pointerFlags.lastClickButton == menu::kRightButton) {
    page.currentPage = 0;
  } else {
    --page.currentPage;
  }
  page.DrawMenuPage();
}

void MenuLoop::NextPage() {
  menu::MenuPage& page = program_.menuPage;
  // The mirror of PreviousPage: the last page is the count less one, and the right button jumps
  // straight to it.
  if (page.currentPage == menu::kMenuPageCount - 1) return;
  if (program_.pointerFlags.lastClickButton == menu::kRightButton) {
    page.currentPage = menu::kMenuPageCount - 1;
  } else {
    ++page.currentPage;
  }
  page.DrawMenuPage();
}

}  // namespace vk

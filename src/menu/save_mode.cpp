/*
 * Runs its own event loop over the menu page: title clicks save entries, page events still turn
 * pages, and the disk event ends it. The page reached stays current afterwards.
 */
#include "menu/save_mode.h"

#include "menu/menu_item.h"
#include "menu/save_names.h"
#include "services/mouse_calls.h"

namespace vk::menu {

void SaveMode::Run() {
  SwitchPointer(true);
  MenuPage& page = page_;
  for (;;) {
    const EventCode event = input_.ReadEvent();
    switch (event.code) {
      case kTitleEvent:
        Save(event.row);
        break;
      case kPreviousPageEvent:
        if (page.currentPage > 0) {
          --page.currentPage;
          page.DrawMenuPage();
        }
        break;
      case kNextPageEvent:
        if (page.currentPage < kMenuPageCount - 1) {
          ++page.currentPage;
          page.DrawMenuPage();
        }
        break;
      case kDiskEvent:
        SwitchPointer(false);
        return;
      default:
        break;
    }
  }
}

void SaveMode::SwitchPointer(bool disk) {
  Pointer& pointer = pointer_;
  pointer.UseImage(disk ? PointerImage::Disk : PointerImage::Arrow);
  // UpdatePointer redraws only on a change of position, so the mouse is shifted to force one: X
  // 100 sets 199, which halves to 99.
  services::SetMousePosition(pc_, pointer.X() * 2 - 1, pointer.Y() * 2);
  pointer.UpdatePointer();
  retrace_.WaitFrames();
}

void SaveMode::Save(uint8_t row) {
  const uint16_t page = page_.currentPage;
  const MenuItem item = MenuEntry(issue_, page, row);
  const auto name = SaveFileName(item.kind, page, row);
  // Kinds without a file name are passed over, so clicking such a title writes nothing.
  if (name) archive_.ExtractPiece(item.archiveOffset, name->data());
}

}  // namespace vk::menu

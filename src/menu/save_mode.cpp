#include "menu/save_mode.h"

#include "main/program.h"
#include "menu/menu_item.h"
#include "menu/save_names.h"
#include "services/mouse_calls.h"

namespace vk::menu {

void SaveMode::Run() {
  SwitchPointer(true);
  MenuPage& page = program_.menuPage;
  for (;;) {
    const EventCode event = program_.input.ReadEvent();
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
  Pointer& pointer = program_.pointer;
  pointer.UseImage(disk ? PointerImage::Disk : PointerImage::Arrow);
  services::SetMousePosition(program_.pc, pointer.X() * 2 - 1, pointer.Y() * 2);
  pointer.UpdatePointer();
  program_.retrace.WaitFrames();
}

void SaveMode::Save(uint8_t row) {
  const uint16_t page = program_.menuPage.currentPage;
  const MenuItem item = MenuEntry(program_.issue, page, row);
  const auto name = SaveFileName(item.kind, page, row);
  if (name) program_.archive.ExtractPiece(item.archiveOffset, name->data());
}

}  // namespace vk::menu

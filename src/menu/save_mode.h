#pragma once
// Save mode: on top of the menu page, with the diskette pointer, a click on
// an article or picture writes it to a file instead of opening it.

#include <cstdint>

#include "archive/archive.h"
#include "data/issue_data.h"
#include "display/retrace.h"
#include "menu/input.h"
#include "menu/menu_page.h"
#include "menu/pointer.h"
#include "platform/api/pc.h"

namespace vk::menu {

class SaveMode {
 public:
  SaveMode(platform::Pc& pc, const data::IssueData& issue, archive::Archive& archive,
           display::Retrace& retrace, Input& input, Pointer& pointer, MenuPage& page)
      : pc_(pc),
        issue_(issue),
        archive_(archive),
        retrace_(retrace),
        input_(input),
        pointer_(pointer),
        page_(page) {}

  // Until the disk button is clicked again; returns with the arrow pointer.
  void Run();

 private:
  // The new image is drawn by nudging the pointer one pixel left.
  void SwitchPointer(bool disk);
  void Save(uint8_t row);

  platform::Pc& pc_;
  const data::IssueData& issue_;
  archive::Archive& archive_;
  display::Retrace& retrace_;
  Input& input_;
  Pointer& pointer_;
  MenuPage& page_;
};

}  // namespace vk::menu

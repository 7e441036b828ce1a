/*
 * Maps an event, the button and the page position to one action, changing no state itself, so the
 * caller carries the step out. The right button turns paging into a jump to the first or last
 * page, and makes an event without a case of its own leave the article.
 */
#include "reader/viewer_step.h"

#include "menu/event_code.h"

namespace vk::reader {

ViewerStep DecideViewerStep(uint8_t eventCode, uint16_t button, uint16_t page, uint16_t lastPage) {
  const bool right = button == menu::kRightButton;
  switch (eventCode) {
    case menu::kPreviousPageEvent:
      if (right) return {ViewerAction::ShowPage, 0};
      if (page > 0) return {ViewerAction::ShowPage, static_cast<uint16_t>(page - 1)};
      return {};
    case menu::kNextPageEvent:
      // With a single page, lastPage is 0 and there is nowhere to jump to.
      if (right) return lastPage > 0 ? ViewerStep{ViewerAction::ShowPage, lastPage} : ViewerStep{};
      if (page < lastPage) return {ViewerAction::ShowPage, static_cast<uint16_t>(page + 1)};
      return {};
    case menu::kMenuButtonEvent:
      return {ViewerAction::Leave, page};
    case menu::kMusicEvent:
      return {ViewerAction::OpenMusicMenu, page};
    case menu::kExitEvent:
      return {ViewerAction::Exit, page};
    default:  // the text, the disk and crew buttons, and elsewhere
      return right ? ViewerStep{ViewerAction::Leave, page} : ViewerStep{};
  }
}

}  // namespace vk::reader

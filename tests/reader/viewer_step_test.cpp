/*
 * Checks the viewer's decisions without a machine: DecideViewerStep maps an event, the button, the
 * current page and the last page to a step. Each table row is one such call, and the whole step is
 * compared, its page included.
 */
#include <gtest/gtest.h>

#include "menu/event_code.h"
#include "reader/viewer_step.h"

namespace vk::reader {
namespace {

using menu::kLeftButton;
using menu::kRightButton;

struct StepCase {
  uint8_t event;
  uint16_t button;
  uint16_t page;
  uint16_t lastPage;
  ViewerStep expected;
};

// An event without effect equals a default step, so its page is the default too, not the current
// one.
constexpr ViewerStep kNothing{};
constexpr ViewerStep Show(uint16_t page) {
  return {ViewerAction::ShowPage, page};
}

// Left moves one page and stops at the ends; right jumps to the first or last page. On a lone
// page, right on Previous shows page 0 again while right on Next does nothing. Title, disk, crew
// and no event leave on a right click and do nothing on a left one.
constexpr StepCase kCases[] = {
    {menu::kPreviousPageEvent, kLeftButton, 2, 4, Show(1)},
    {menu::kPreviousPageEvent, kLeftButton, 0, 4, kNothing},
    {menu::kPreviousPageEvent, kRightButton, 3, 4, Show(0)},
    {menu::kPreviousPageEvent, kRightButton, 0, 0, Show(0)},
    {menu::kNextPageEvent, kLeftButton, 2, 4, Show(3)},
    {menu::kNextPageEvent, kLeftButton, 4, 4, kNothing},
    {menu::kNextPageEvent, kRightButton, 1, 4, Show(4)},
    {menu::kNextPageEvent, kRightButton, 4, 4, Show(4)},
    {menu::kNextPageEvent, kRightButton, 0, 0, kNothing},
    {menu::kMenuButtonEvent, kLeftButton, 1, 4, {ViewerAction::Leave, 1}},
    {menu::kMenuButtonEvent, kRightButton, 1, 4, {ViewerAction::Leave, 1}},
    {menu::kMusicEvent, kRightButton, 3, 4, {ViewerAction::OpenMusicMenu, 3}},
    {menu::kExitEvent, kLeftButton, 3, 4, {ViewerAction::Exit, 3}},
    {menu::kTitleEvent, kRightButton, 2, 4, {ViewerAction::Leave, 2}},
    {menu::kDiskEvent, kRightButton, 2, 4, {ViewerAction::Leave, 2}},
    {menu::kCrewEvent, kRightButton, 2, 4, {ViewerAction::Leave, 2}},
    {menu::kNoEvent, kRightButton, 2, 4, {ViewerAction::Leave, 2}},
    {menu::kTitleEvent, kLeftButton, 2, 4, kNothing},
    {menu::kDiskEvent, kLeftButton, 2, 4, kNothing},
    {menu::kCrewEvent, kLeftButton, 2, 4, kNothing},
    {menu::kNoEvent, kLeftButton, 2, 4, kNothing},
};

TEST(DecideViewerStep, FollowsTheEventTable) {
  for (const StepCase& c : kCases) {
    // The int makes the uint8_t event print as a number, not as a character.
    SCOPED_TRACE(testing::Message() << "event " << int{c.event} << " button " << c.button << " page "
                                    << c.page << "/" << c.lastPage);
    EXPECT_EQ(DecideViewerStep(c.event, c.button, c.page, c.lastPage), c.expected);
  }
}

}  // namespace
}  // namespace vk::reader

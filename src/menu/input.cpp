/*
 * Polls the mouse and the keyboard and turns them into one event at a time. Arrow keys move the
 * driver's pointer and Enter acts as a left click, so both devices share the same hit tests. The
 * button used is left in the shared flags, where PressButton and the menu's paging read it.
 */
#include "menu/input.h"

#include <string_view>

#include "menu/buttons.h"
#include "menu/hit_test.h"
#include "platform/api/termination.h"
#include "services/bios_calls.h"
#include "services/dos_calls.h"
#include "services/mouse_calls.h"

namespace vk::menu {

namespace {

// "Nem találom az egeredet ! " framed by CR LF, in the font's character set.
constexpr std::string_view kNoMouseMessage = "\r\nNem tal\xA0lom az egeredet ! \r\n";

}  // namespace

void Input::InitMouse() {
  platform::Pc& pc = pc_;
  if (!services::ResetMouse(pc)) {
    services::PrintString(pc, kNoMouseMessage);
    try {
      services::WaitForKey(pc);
    } catch (const platform::HostQuit&) {
      // A closed window answers the key wait as well; the failure stands.
    }
    // Reached whether a key was pressed or the window was closed during the wait.
    end_.Fail("no mouse driver");
  }
  services::CallMouse(pc, services::kMouseShowCursor);
  services::CallMouse(pc, services::kMouseHorizontalRange, 0, kMouseRangeMaxX);
  services::CallMouse(pc, services::kMouseVerticalRange, 0, kMouseRangeMaxY);
}

EventCode Input::ReadEvent() {
  platform::Pc& pc = pc_;
  PointerFlags& flags = flags_;
  for (;;) {
    uint16_t buttons = pointer_.UpdatePointer();
    if (services::KeyWaiting(pc)) {
      switch (static_cast<uint8_t>(services::WaitForKey(pc) >> 8)) {
        case kScanUp:
          NudgeMouse(0, -kArrowStepUnits);
          continue;
        case kScanDown:
          NudgeMouse(0, kArrowStepUnits);
          continue;
        case kScanLeft:
          NudgeMouse(-kArrowStepUnits, 0);
          continue;
        case kScanRight:
          NudgeMouse(kArrowStepUnits, 0);
          continue;
        case kScanEnter:
          buttons = kLeftButton;
          break;
        case kScanEsc:
          flags.lastClickButton = kLeftButton;
          return PressButton(kMenuButtonIndex);
        default:
          // Other keys are used up, and the mouse buttons polled above still count.
          break;
      }
    }
    buttons &= services::kMouseButtonBits;
    // Both buttons held together give 3, which is no click.
    if (buttons != kLeftButton && buttons != kRightButton) continue;
    // In this mode the position does not matter, and lastClickButton keeps its old value.
    if (flags.clickAnywhere) return {};
    flags.lastClickButton = buttons;
    const int x = pointer_.X();
    const int y = pointer_.Y();
    // Between the last title line, which ends at y 415, and the button row at 425, MapTitleArea
    // returns no event.
    if (y < kButtonRowTop) return MapTitleArea(x, y);
    const auto button = ButtonAt(x);
    if (!button) return {};
    return PressButton(*button);
  }
}

EventCode Input::PressButton(int index) {
  buttons_.DrawButton(index, ButtonState::Down);
  // Waits for the release, so that one click is not read again as the next. After Enter or Esc no
  // mouse button is normally down, and the loop ends at once.
  while ((services::ReadMouse(pc_).buttons & services::kMouseButtonBits) == flags_.lastClickButton) {
  }
  buttons_.DrawButton(index, ButtonState::Up);
  return {kButtons[index].eventCode, 0};
}

// Works in driver units from the driver's own position, not from the pointer's pixels.
void Input::NudgeMouse(int dx, int dy) {
  const services::MouseState mouse = services::ReadMouse(pc_);
  services::SetMousePosition(pc_, mouse.x + dx, mouse.y + dy);
}

}  // namespace vk::menu

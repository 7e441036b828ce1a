#include "menu/input.h"

#include <array>

#include "main/program.h"
#include "menu/buttons.h"
#include "menu/hit_test.h"
#include "menu/mouse_calls.h"

namespace vk::menu {

namespace {

constexpr uint16_t kMouseInstalled = 0xFFFF;
constexpr uint16_t kKeyWaiting = 0x0100;
constexpr uint16_t kReadKey = 0x0000;
constexpr uint16_t kDosPrintString = 0x0900;

// "Nem találom az egeredet ! " framed by CR LF, in the font's character set.
constexpr std::array<uint8_t, 31> kNoMouseMessage{'\r', '\n', 'N', 'e', 'm', ' ', 't',  'a',  'l', 0xA0, 'l',
                                                  'o',  'm',  ' ', 'a', 'z', ' ', 'e',  'g',  'e', 'r',  'e',
                                                  'd',  'e',  't', ' ', '!', ' ', '\r', '\n', '$'};

uint8_t ReadScanCode(platform::Pc& pc) {
  platform::Registers r;
  r.ax = kReadKey;
  pc.KeyboardBios(r);
  return r.ah();
}

bool KeyWaiting(platform::Pc& pc) {
  platform::Registers r;
  r.ax = kKeyWaiting;
  pc.KeyboardBios(r);
  return !r.zero;
}

}  // namespace

void Input::InitMouse() {
  platform::Pc& pc = program_.pc;
  platform::Registers reset;
  reset.ax = kMouseReset;
  pc.MouseDriver(reset);
  if (reset.ax != kMouseInstalled) {
    std::array<uint8_t, kNoMouseMessage.size()> message = kNoMouseMessage;
    platform::Registers print;
    print.ax = kDosPrintString;
    print.dsdx = message.data();
    pc.Dos(print);
    try {
      ReadScanCode(pc);
    } catch (const platform::HostQuit&) {
      // A closed window answers the key wait as well; the failure stands.
    }
    program_.Fail("no mouse driver");
  }
  CallMouse(pc, kMouseShowCursor);
  CallMouse(pc, kMouseHorizontalRange, 0, kMouseRangeMaxX);
  CallMouse(pc, kMouseVerticalRange, 0, kMouseRangeMaxY);
}

EventCode Input::ReadEvent() {
  platform::Pc& pc = program_.pc;
  PointerFlags& flags = program_.pointerFlags;
  for (;;) {
    uint16_t buttons = program_.pointer.UpdatePointer();
    if (KeyWaiting(pc)) {
      switch (ReadScanCode(pc)) {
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
          break;
      }
    }
    buttons &= kMouseButtonBits;
    if (buttons != kLeftButton && buttons != kRightButton) continue;
    if (flags.clickAnywhere) return {};
    flags.lastClickButton = buttons;
    const int x = program_.pointer.X();
    const int y = program_.pointer.Y();
    if (y < kButtonRowTop) return MapTitleArea(x, y);
    const auto button = ButtonAt(x);
    if (!button) return {};
    return PressButton(*button);
  }
}

EventCode Input::PressButton(int index) {
  program_.buttons.DrawButton(index, ButtonState::Down);
  while ((ReadMouse(program_.pc).buttons & kMouseButtonBits) == program_.pointerFlags.lastClickButton) {
  }
  program_.buttons.DrawButton(index, ButtonState::Up);
  return {kButtons[index].eventCode, 0};
}

void Input::NudgeMouse(int dx, int dy) {
  const MouseState mouse = ReadMouse(program_.pc);
  SetMousePosition(program_.pc, mouse.x + dx, mouse.y + dy);
}

}  // namespace vk::menu

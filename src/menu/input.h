#pragma once
// The mouse and the keyboard turned into EventCodes.

#include "menu/buttons.h"
#include "menu/event_code.h"
#include "menu/pointer.h"
#include "menu/pointer_flags.h"
#include "platform/api/pc.h"
#include "services/program_end.h"

namespace vk::menu {

// Keyboard scan codes that stand in for the mouse.
inline constexpr uint8_t kScanUp = 0x48;
inline constexpr uint8_t kScanDown = 0x50;
inline constexpr uint8_t kScanLeft = 0x4B;
inline constexpr uint8_t kScanRight = 0x4D;
inline constexpr uint8_t kScanEnter = 0x1C;
inline constexpr uint8_t kScanEsc = 0x01;
// One arrow key press in driver units: 7 or 8 pixels.
inline constexpr int kArrowStepUnits = 15;
inline constexpr int kMouseRangeMaxX = 1247;
inline constexpr int kMouseRangeMaxY = 944;

class Input {
 public:
  Input(platform::Pc& pc, Pointer& pointer, Buttons& buttons, PointerFlags& flags, services::ProgramEnd& end)
      : pc_(pc), pointer_(pointer), buttons_(buttons), flags_(flags), end_(end) {}

  // Resets the driver, shows its cursor and sets its ranges; without a
  // driver: the message, a key, and the program ends.
  void InitMouse();
  // Polls until something happens; leaves LastClickButton set.
  EventCode ReadEvent();

 private:
  // The button drawn down until the click's button state changes, then up.
  EventCode PressButton(int index);
  void NudgeMouse(int dx, int dy);

  platform::Pc& pc_;
  Pointer& pointer_;
  Buttons& buttons_;
  PointerFlags& flags_;
  services::ProgramEnd& end_;
};

}  // namespace vk::menu

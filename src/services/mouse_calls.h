#pragma once
// The mouse driver calls (INT 33h) that several screens make.

#include <cstdint>

#include "platform/api/pc.h"

namespace vk::services {

inline constexpr uint16_t kMouseReset = 0;
inline constexpr uint16_t kMouseShowCursor = 1;
inline constexpr uint16_t kMouseHideCursor = 2;
inline constexpr uint16_t kMouseReadState = 3;
inline constexpr uint16_t kMouseSetPosition = 4;
inline constexpr uint16_t kMouseHorizontalRange = 7;
inline constexpr uint16_t kMouseVerticalRange = 8;
inline constexpr uint16_t kMouseButtonBits = 0x03;
inline constexpr uint16_t kMouseInstalled = 0xFFFF;  // AX after a reset

// In the driver's units: twice the pixels.
struct MouseState {
  int x = 0;
  int y = 0;
  uint16_t buttons = 0;
};

// True when a driver answered the reset.
inline bool ResetMouse(platform::Pc& pc) {
  platform::Registers r;
  r.ax = kMouseReset;
  pc.MouseDriver(r);
  return r.ax == kMouseInstalled;
}

inline MouseState ReadMouse(platform::Pc& pc) {
  platform::Registers r;
  r.ax = kMouseReadState;
  pc.MouseDriver(r);
  return {static_cast<int16_t>(r.cx), static_cast<int16_t>(r.dx), r.bx};
}

inline void SetMousePosition(platform::Pc& pc, int x, int y) {
  platform::Registers r;
  r.ax = kMouseSetPosition;
  r.cx = static_cast<uint16_t>(x);
  r.dx = static_cast<uint16_t>(y);
  pc.MouseDriver(r);
}

inline void CallMouse(platform::Pc& pc, uint16_t function, uint16_t cx = 0, uint16_t dx = 0) {
  platform::Registers r;
  r.ax = function;
  r.cx = cx;
  r.dx = dx;
  pc.MouseDriver(r);
}

}  // namespace vk::services

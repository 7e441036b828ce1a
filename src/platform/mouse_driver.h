#pragma once
// INT 33h: a polled mouse driver whose position counts twice the host's
// 640 x 480 pixels, held inside the ranges the program sets.

#include <cstdint>

#include "platform/api/registers.h"
#include "platform/host.h"

namespace vk::platform {

struct MouseRange {
  int min;
  int max;
};

class MouseDriver {
 public:
  MouseDriver(Host& host, bool present);

  void Call(Registers& r);
  // The host's pointer, in its pixels, and its buttons (bit 0 left, bit 1 right).
  void Move(int x, int y);
  void SetButtons(uint8_t buttons) { buttons_ = buttons & 0x03; }

  [[nodiscard]] int X() const { return x_; }
  [[nodiscard]] int Y() const { return y_; }
  [[nodiscard]] MouseRange RangeX() const { return rangeX_; }
  [[nodiscard]] MouseRange RangeY() const { return rangeY_; }
  // 0 while the driver's own cursor shows, below 0 while hidden.
  [[nodiscard]] int CursorLevel() const { return cursorLevel_; }

 private:
  void Reset();
  void Hold();

  Host& host_;
  bool present_;
  int x_ = 0;
  int y_ = 0;
  MouseRange rangeX_{};
  MouseRange rangeY_{};
  uint8_t buttons_ = 0;
  int cursorLevel_ = -1;
};

}  // namespace vk::platform

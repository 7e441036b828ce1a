/*
 * Answers the INT 33h functions by dispatching on AX and passing results back in the caller's
 * registers. The position is kept in driver units, two per host pixel: Move scales up on the way
 * in, and the WarpPointer calls scale down on the way out. Outside Reset, a change of position or
 * range ends in Hold, which keeps the stored position inside the current ranges.
 */
#include "platform/mouse_driver.h"

#include <algorithm>
#include <utility>

namespace vk::platform {

namespace {

constexpr uint16_t kReset = 0x0000;
constexpr uint16_t kShowCursor = 0x0001;
constexpr uint16_t kHideCursor = 0x0002;
constexpr uint16_t kPositionAndButtons = 0x0003;
constexpr uint16_t kSetPosition = 0x0004;
constexpr uint16_t kHorizontalRange = 0x0007;
constexpr uint16_t kVerticalRange = 0x0008;

constexpr uint16_t kDriverInstalled = 0xFFFF;
constexpr uint16_t kTwoButtons = 2;
constexpr int kUnitsPerPixel = 2;
// After a reset the driver spans the host's whole 640 x 480.
constexpr MouseRange kResetRangeX{0, 640 * kUnitsPerPixel - 1};
constexpr MouseRange kResetRangeY{0, 480 * kUnitsPerPixel - 1};

// Coordinates travel as signed words: a position moved above the top edge
// arrives as a negative number and is held at the edge.
int Signed(uint16_t v) {
  return static_cast<int16_t>(v);
}
uint16_t Word(int v) {
  return static_cast<uint16_t>(v);
}

// The swap matters because std::clamp in Hold needs min <= max; a program passing 639 and 0 gets
// 0..639.
MouseRange OrderedRange(uint16_t a, uint16_t b) {
  int lo = Signed(a);
  int hi = Signed(b);
  if (lo > hi) std::swap(lo, hi);
  return {lo, hi};
}

}  // namespace

MouseDriver::MouseDriver(Host& host, bool present) : host_(host), present_(present) {
  Reset();
}

void MouseDriver::Reset() {
  rangeX_ = kResetRangeX;
  rangeY_ = kResetRangeY;
  // Centres the pointer: (0 + 1279 + 1) / 2 = 640 units, which is host pixel 320.
  x_ = (rangeX_.min + rangeX_.max + 1) / 2;
  y_ = (rangeY_.min + rangeY_.max + 1) / 2;
  cursorLevel_ = -1;
}

void MouseDriver::Hold() {
  x_ = std::clamp(x_, rangeX_.min, rangeX_.max);
  y_ = std::clamp(y_, rangeY_.min, rangeY_.max);
}

void MouseDriver::Move(int x, int y) {
  x_ = x * kUnitsPerPixel;
  y_ = y * kUnitsPerPixel;
  Hold();
}

void MouseDriver::Call(Registers& r) {
  if (!present_) {
    if (r.ax == kReset) r.ax = 0;  // the interrupt vector leads nowhere
    return;
  }
  switch (r.ax) {
    case kReset:
      Reset();
      host_.WarpPointer(x_ / kUnitsPerPixel, y_ / kUnitsPerPixel);
      r.ax = kDriverInstalled;
      r.bx = kTwoButtons;
      return;
    case kShowCursor:
      // Shows stop counting at 0 but hides keep counting down, so two hides need two shows.
      if (cursorLevel_ < 0) ++cursorLevel_;
      return;
    case kHideCursor:
      --cursorLevel_;
      return;
    case kPositionAndButtons:
      // Comes before the registers are filled, so a Move or SetButtons made during this call is in
      // the answer.
      host_.Idle(0);
      r.bx = buttons_;
      r.cx = Word(x_);
      r.dx = Word(y_);
      return;
    case kSetPosition:
      x_ = Signed(r.cx);
      y_ = Signed(r.dx);
      Hold();
      host_.WarpPointer(x_ / kUnitsPerPixel, y_ / kUnitsPerPixel);
      return;
    case kHorizontalRange:
      rangeX_ = OrderedRange(r.cx, r.dx);
      Hold();
      return;
    case kVerticalRange:
      rangeY_ = OrderedRange(r.cx, r.dx);
      Hold();
      return;
    default:
      return;
  }
}

}  // namespace vk::platform

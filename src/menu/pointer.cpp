/*
 * Moves a pointer drawn in software over banked video memory. Each move puts back the pixels saved
 * at the old place, saves those at the new one and then paints the image; saving after painting
 * would capture the pointer itself. Nothing moves unless a caller keeps polling UpdatePointer.
 */
#include "menu/pointer.h"

#include "display/banks.h"
#include "services/mouse_calls.h"

namespace vk::menu {

namespace {

// Each of the pointer's lines may cross from one bank into the next, so
// every pixel finds its own bank; SelectBank keeps that cheap.
display::ScreenAddress PointerPixel(int x, int y, int column, int line) {
  return display::PixelAddress(x + column, y + line);
}

}  // namespace

uint16_t Pointer::UpdatePointer() {
  const services::MouseState mouse = services::ReadMouse(pc_);
  // The driver counts two units to a pixel: 200 and 201 both give 100, so a one-unit move may
  // change nothing.
  const int x = mouse.x / 2;
  const int y = mouse.y / 2;
  PointerFlags& flags = flags_;
  // The stored position stays put during a freeze, so the first poll afterwards covers the whole
  // distance in one step. A mouse at rest draws nothing, even after the screen was redrawn.
  if (flags.pointerFrozen || (x == x_ && y == y_)) return mouse.buttons;
  if (flags.saveUnderInvalid) {
    flags.saveUnderInvalid = false;
  } else {
    RestoreSaveUnder();
  }
  x_ = x;
  y_ = y;
  TakeSaveUnder();
  DrawImage();
  return mouse.buttons;
}

void Pointer::RestoreSaveUnder() {
  for (int line = 0; line < kPointerSize; ++line) {
    for (int column = 0; column < kPointerSize; ++column) {
      const auto at = PointerPixel(x_, y_, column, line);
      banks_.WriteByte(at.bank, at.offset, saveUnder_[line * kPointerSize + column]);
    }
  }
}

void Pointer::TakeSaveUnder() {
  for (int line = 0; line < kPointerSize; ++line) {
    for (int column = 0; column < kPointerSize; ++column) {
      const auto at = PointerPixel(x_, y_, column, line);
      uint8_t value = 0;
      // Pixels beyond the last bank are saved as 0 without selecting a bank.
      if (at.bank < display::kVideoMemoryBanks) {
        banks_.SelectBank(static_cast<uint8_t>(at.bank));
        value = pc_.Peek(platform::kVideoWindowSegment, at.offset);
      }
      saveUnder_[line * kPointerSize + column] = value;
    }
  }
}

void Pointer::DrawImage() {
  const auto& image = image_ == PointerImage::Arrow ? issue_.arrowPointer : issue_.diskPointer;
  for (int line = 0; line < kPointerSize; ++line) {
    for (int column = 0; column < kPointerSize; ++column) {
      const uint8_t value = image[line * kPointerSize + column];
      // Value 0 is transparent and leaves the screen pixel showing.
      if (value == 0) continue;
      const auto at = PointerPixel(x_, y_, column, line);
      banks_.WriteByte(at.bank, at.offset, value);
    }
  }
}

}  // namespace vk::menu

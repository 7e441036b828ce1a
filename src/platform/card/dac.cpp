/*
 * Keeps the palette as 768 component bytes and walks it with separate read and write positions,
 * each an entry and a component. Setting an index restarts its position at red. The change count
 * lets a caller skip frames that would look the same.
 */
#include "platform/card/dac.h"

#include "platform/card/default_palette.h"

namespace vk::platform {

namespace {

constexpr uint8_t kComponentMask = 0x3F;

}  // namespace

Dac::Dac() {
  Reset();
}

void Dac::SetWriteIndex(uint8_t index) {
  writeIndex_ = index;
  writeComponent_ = 0;
  readMode_ = false;
}

void Dac::SetReadIndex(uint8_t index) {
  readIndex_ = index;
  readComponent_ = 0;
  readMode_ = true;
}

void Dac::WriteData(uint8_t value) {
  // Entry 2, green is byte 2 * 3 + 1 = 7. The 8-bit index wraps from 255 to 0, so the offset stays
  // below 768.
  uint8_t& component = palette_[writeIndex_ * 3u + writeComponent_];
  // A fade writes every entry at every step, most of them unchanged.
  if (component != (value & kComponentMask)) {
    component = value & kComponentMask;
    ++changes_;
  }
  if (++writeComponent_ == 3) {
    writeComponent_ = 0;
    ++writeIndex_;
  }
}

uint8_t Dac::ReadData() {
  const uint8_t value = palette_[readIndex_ * 3u + readComponent_];
  if (++readComponent_ == 3) {
    readComponent_ = 0;
    ++readIndex_;
  }
  return value;
}

void Dac::SetPixelMask(uint8_t mask) {
  if (mask != pixelMask_) ++changes_;
  pixelMask_ = mask;
}

void Dac::Reset() {
  palette_ = DefaultPalette();
  pixelMask_ = 0xFF;
  ++changes_;
}

}  // namespace vk::platform

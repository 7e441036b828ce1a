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
  palette_[writeIndex_ * 3u + writeComponent_] = value & kComponentMask;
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

void Dac::Reset() {
  palette_ = DefaultPalette();
  pixelMask_ = 0xFF;
}

}  // namespace vk::platform

/*
 * Answers key reads and key checks from a queue that Press fills at the back and Call takes from
 * the front.
 */
#include "platform/keyboard_bios.h"

namespace vk::platform {

namespace {

constexpr uint8_t kReadKey = 0x00;
constexpr uint8_t kKeyWaiting = 0x01;

uint16_t KeyWord(uint8_t scanCode, uint8_t ascii) {
  // Scan code 1Eh with character 61h gives 1E61h.
  return static_cast<uint16_t>((scanCode << 8) | ascii);
}

}  // namespace

void KeyboardBios::Call(Registers& r) {
  switch (r.ah()) {
    case kReadKey: {
      while (queue_.empty()) host_.Idle(0);
      const Key key = queue_.front();
      queue_.pop_front();
      r.ax = KeyWord(key.scanCode, key.ascii);
      return;
    }
    case kKeyWaiting:
      // Idling first lets the host deliver keys, so a program that only checks in a loop still
      // sees them.
      host_.Idle(0);
      r.zero = queue_.empty();
      // With no key waiting, AX stays unchanged.
      if (!queue_.empty()) r.ax = KeyWord(queue_.front().scanCode, queue_.front().ascii);
      return;
    default:
      return;
  }
}

void KeyboardBios::Press(uint8_t scanCode, uint8_t ascii) {
  queue_.push_back({scanCode, ascii});
}

}  // namespace vk::platform

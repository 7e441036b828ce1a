#pragma once
// INT 16h over a queue of key presses that the host fills.

#include <cstdint>
#include <deque>

#include "platform/api/registers.h"
#include "platform/host.h"

namespace vk::platform {

class KeyboardBios {
 public:
  explicit KeyboardBios(Host& host) : host_(host) {}

  // 00h waits for a key and takes it (AH scan code, AL character); 01h looks
  // without taking (ZF set when none is waiting). Both are polling points.
  void Call(Registers& r);
  void Press(uint8_t scanCode, uint8_t ascii);

 private:
  struct Key {
    uint8_t scanCode;
    uint8_t ascii;
  };

  Host& host_;
  std::deque<Key> queue_;
};

}  // namespace vk::platform

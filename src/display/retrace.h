#pragma once
// The vertical retrace as the program's timer for short waits.

#include <cstdint>

#include "platform/api/pc.h"

namespace vk::display {

inline constexpr uint16_t kInputStatus1 = 0x3DA;
inline constexpr uint8_t kVerticalRetraceBit = 0x08;
inline constexpr int kRetracesPerWaitFrames = 23;

class Retrace {
 public:
  explicit Retrace(platform::Pc& pc) : pc_(pc) {}

  // Returns at the start of a retrace, never inside one already running.
  void WaitRetrace();
  // 23 retraces in a row.
  void WaitFrames();

 private:
  platform::Pc& pc_;
};

}  // namespace vk::display

#pragma once
// The vertical retrace as the program's timer for short waits.

#include <cstdint>

namespace vk {
class Program;
}

namespace vk::display {

inline constexpr uint16_t kInputStatus1 = 0x3DA;
inline constexpr uint8_t kVerticalRetraceBit = 0x08;
inline constexpr int kRetracesPerWaitFrames = 23;

class Retrace {
 public:
  explicit Retrace(Program& program) : program_(program) {}

  // Returns at the start of a retrace, never inside one already running.
  void WaitRetrace();
  // 23 retraces in a row.
  void WaitFrames();

 private:
  Program& program_;
};

}  // namespace vk::display

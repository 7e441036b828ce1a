/*
 * Polls the input status register, first until a running retrace is over, then until the next one
 * begins.
 */
#include "display/retrace.h"

namespace vk::display {

void Retrace::WaitRetrace() {
  platform::Pc& pc = pc_;
  while ((pc.In8(kInputStatus1) & kVerticalRetraceBit) != 0) {
  }
  while ((pc.In8(kInputStatus1) & kVerticalRetraceBit) == 0) {
  }
}

void Retrace::WaitFrames() {
  for (int i = 0; i < kRetracesPerWaitFrames; ++i) WaitRetrace();
}

}  // namespace vk::display

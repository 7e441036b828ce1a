#include "display/retrace.h"

#include "main/program.h"

namespace vk::display {

void Retrace::WaitRetrace() {
  platform::Pc& pc = program_.pc;
  while ((pc.In8(kInputStatus1) & kVerticalRetraceBit) != 0) {
  }
  while ((pc.In8(kInputStatus1) & kVerticalRetraceBit) == 0) {
  }
}

void Retrace::WaitFrames() {
  for (int i = 0; i < kRetracesPerWaitFrames; ++i) WaitRetrace();
}

}  // namespace vk::display

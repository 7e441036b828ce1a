/*
 * Rebuilds the mouse driver's state by replaying the traced mouse calls in their order.
 */
#include "support/mouse_replay.h"

namespace vk::test {

MouseReplay::MouseReplay(const TracingPc& trace) {
  for (const InterruptCall& call : trace.calls) {
    if (call.service != Service::MouseDriver) continue;
    // The trace is const, so the driver works on a copy of the registers.
    platform::Registers r = call.in;
    driver_.Call(r);
  }
}

}  // namespace vk::test

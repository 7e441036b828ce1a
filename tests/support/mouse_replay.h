#pragma once
// What the mouse driver made of the program's calls, which the machine keeps
// to itself (its ranges, its cursor count): the mouse calls a tracing Pc
// kept, given again in order to a driver of the test's own. A driver starts
// as after a reset, so a trace cleared since the program's last reset tells
// too little.

#include "platform/mouse_driver.h"
#include "support/fake_host.h"
#include "support/tracing_pc.h"

namespace vk::test {

class MouseReplay {
 public:
  explicit MouseReplay(const TracingPc& trace);

  [[nodiscard]] const platform::MouseDriver& Driver() const { return driver_; }

 private:
  fakes::FakeHost host_;
  platform::MouseDriver driver_{host_, true};
};

}  // namespace vk::test

#pragma once
// A host as the runner drives it: it is made before the machine (which keeps
// a reference to it), attached to the machine once that exists, and finished
// when the guest has ended.

#include <cstdint>

#include "platform/host.h"
#include "platform/machine_io.h"

namespace vk::host {

// After the quit, the machine's orderly exit gets this much of its clock,
// which runs free by then; a guest still waiting for input past it gets
// HostQuit again at every wait, so a closed window never leaves a process
// behind.
inline constexpr uint64_t kQuitGraceUs = 60'000'000;

class MachineHost : public platform::Host {
 public:
  // `machine` outlives every later call.
  virtual void Attach(platform::MachineIo& machine) = 0;
  // Completes what the run wrote (a capture file); throws HostError.
  virtual void Finish() = 0;
};

}  // namespace vk::host

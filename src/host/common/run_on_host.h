#pragma once
// The guest's run on a host and machine that exist: every host ends here.

#include <functional>
#include <ostream>

#include "host/common/machine_host.h"
#include "host/common/shared_console.h"
#include "platform/api/pc.h"

namespace vk::host {

using Guest = std::function<void(platform::Pc&)>;

// Runs `guest` on `pc`, to which `host` is attached, and finishes the host.
// The guest's ProgramExit code; 0 when the guest returns or lets HostQuit
// escape; kHostFailureExitCode, with one line reported on `console` (the
// one `pc` prints to), when the host fails or memory runs out.
int RunOnHost(MachineHost& host, platform::Pc& pc, const Guest& guest, SharedConsole& console);

}  // namespace vk::host

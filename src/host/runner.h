#pragma once
// Runs a guest (the magazine program, the smoke program) on a fresh virtual
// PC behind the host that the options choose.

#include <functional>
#include <iostream>
#include <memory>

#include "host/common/host_options.h"
#include "host/common/machine_host.h"
#include "platform/api/pc.h"

namespace vk::host {

using Guest = std::function<void(platform::Pc&)>;

// The process's exit code: the guest's ProgramExit code; 0 when the guest
// returns or lets HostQuit escape; kHostFailureExitCode, with one line on
// `errors`, when the host fails (a bad script, a snapshot folder that takes
// no files, no window, memory that runs out; any other exception as an
// internal error). A bad script ends the run before the guest starts.
int RunGuest(const HostOptions& options, const Guest& guest, std::ostream& errors = std::cerr);

// The host the options choose; throws HostError.
std::unique_ptr<MachineHost> MakeHost(const HostOptions& options);

// RunGuest once host and machine exist; `host` is attached to `pc`.
int RunOnHost(MachineHost& host, platform::Pc& pc, const Guest& guest, std::ostream& errors);

}  // namespace vk::host
